#pragma once
// One texture holding the distance fields of every glyph of the game's fonts.
//
// Glyphs are stored as signed distance fields rather than coverage, so a
// digit rasterised once at a modest size stays sharp when a merge shows it
// ten times larger on a dense phone screen: the shader turns distance into
// an edge that is always about one screen pixel soft. All fonts share one
// single-channel bitmap so the whole UI can draw in one batch.
//
// Rasterising every glyph takes longer than anything else before the first
// frame, so the atlas can be planned first (where each glyph goes, from its
// box alone) and its glyphs rasterised later: the ones a frame needs at once,
// the rest a few per frame while the logo shows. The renderer uploads the
// rows that changed.

#include "platform/text/Font.h"

#include <cstdint>
#include <span>
#include <vector>

namespace orbisk {

/// Packed distance fields of a set of fonts, with where each glyph lies.
class GlyphAtlas {
public:
    /// Pixels per em at which the fields are rasterised.
    static constexpr float kPixelsPerEm = 48.0f;
    /// Pixels of distance kept around each glyph (the field's reach).
    static constexpr int kPadding = 6;
    /// Width of the bitmap; the height grows to fit.
    static constexpr int kWidth = 1024;

    /// Where one glyph lies: texture rectangle and the quad to draw, in em from the pen (y up).
    struct Entry {
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool present = false;
        /// Its field is in the bitmap.
        bool ready = false;
    };

    /// Rasterises and packs every glyph of `fonts` (referred to by their order here; null entries are
    /// skipped). The fonts are used only during the call.
    static GlyphAtlas Build(std::span<const Font* const> fonts);
    /// Packs every glyph of `fonts` without rasterising any: the bitmap is empty until Rasterize and
    /// RasterizeNext fill it. The fonts must outlive the atlas.
    static GlyphAtlas Plan(std::span<const Font* const> fonts);

    /// Rasterises glyph `slot` of font `font` if it is not yet; true when it is in the bitmap now (or
    /// has no ink).
    bool Rasterize(int font, int slot);
    /// Rasterises the next glyph not yet in the bitmap, in packing order; false when none is left.
    bool RasterizeNext();
    /// True once every glyph is in the bitmap.
    bool Complete() const { return rasterized_ == placed_.size(); }
    /// The rows [first, end) changed since the last ClearChanged; first == end when none.
    void ChangedRows(int& first, int& end) const {
        first = changedFirst_;
        end = changedEnd_;
    }
    /// Forgets the changed rows (after uploading them).
    void ClearChanged() { changedFirst_ = changedEnd_ = 0; }

    /// Bitmap width in pixels.
    int Width() const { return width_; }
    /// Bitmap height in pixels.
    int Height() const { return height_; }
    /// One byte per pixel, rows from the top; 128 is the outline.
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
    /// The entry of glyph `slot` of font number `font`.
    const Entry& Lookup(int font, int slot) const;
    /// The em distance that the field's full 0..255 range spans (for the shader's smoothing).
    static constexpr float DistanceRangeEm() { return 2.0f * static_cast<float>(kPadding) / kPixelsPerEm; }

private:
    struct Placed {
        int font, slot, x, y;
    };
    void Fill(const Placed& p);

    int width_ = 0, height_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::vector<std::vector<Entry>> entries_;
    std::vector<const Font*> fonts_;
    std::vector<Placed> placed_;
    std::size_t next_ = 0, rasterized_ = 0;
    int changedFirst_ = 0, changedEnd_ = 0;
    Entry empty_;
};

} // namespace orbisk
