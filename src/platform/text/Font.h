#pragma once
// A TrueType font: the shapes and spacing of the glyphs the game shows.
//
// Text is laid out in em units (1 = the font size), so the same layout
// serves a 40-pixel UI label and a half-unit world label. The font keeps the
// metrics of a fixed character set (ASCII, Latin-1 and the few symbols the
// game prints: dashes, quotes, bullet, ellipsis, euro, arrows, star); any
// other character shows as '?'. Fixing the set at load time means the glyph
// atlas is built once and nothing is rasterised in the middle of play.

#include <tl/expected.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace orbisk {

/// Spacing and ink box of one glyph, in em units, y up from the baseline.
struct Glyph {
    char32_t codepoint = 0;
    /// The font's own glyph number (for kerning and rasterising).
    int fontIndex = 0;
    /// Pen advance to the next glyph.
    float advance = 0;
    /// Ink box; empty glyphs (space) have a zero box.
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool HasInk() const { return x1 > x0 && y1 > y0; }
};

/// A loaded font with the metrics of its glyph set.
class Font {
public:
    /// Reads a .ttf file; the error names the file.
    static tl::expected<std::unique_ptr<Font>, std::string> Load(const std::filesystem::path& file);
    /// Reads a font from its bytes; `name` is used in the error.
    static tl::expected<std::unique_ptr<Font>, std::string> FromBytes(std::vector<std::uint8_t> bytes,
                                                                      const std::string& name);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// Height above the baseline of the tallest letters, in em.
    float Ascent() const { return ascent_; }
    /// Depth below the baseline (negative), in em.
    float Descent() const { return descent_; }
    /// Baseline-to-baseline distance, in em.
    float LineHeight() const { return lineHeight_; }

    /// The glyph set, in a fixed order; a glyph's position here is its slot.
    std::span<const Glyph> Glyphs() const { return glyphs_; }
    /// Slot of the glyph for `codepoint`; the slot of '?' when the set lacks it.
    int SlotOf(char32_t codepoint) const;
    /// Extra advance between two glyph slots, in em (usually zero or negative).
    float Kerning(int leftSlot, int rightSlot) const;

    /// Signed distance field of a glyph slot, rasterised at `pixelsPerEm` with `padding` pixels around the
    /// ink.
    struct DistanceField {
        int width = 0, height = 0;
        /// Offset of the bitmap's top-left corner from the pen, in pixels, y down.
        int offsetX = 0, offsetY = 0;
        std::vector<std::uint8_t> pixels;
    };
    /// Rasterises a slot's distance field: 128 on the outline, rising inwards by 128 / padding per pixel.
    DistanceField RasterizeDistanceField(int slot, float pixelsPerEm, int padding) const;
    /// The size and offset RasterizeDistanceField gives the slot, without rasterising (no pixels).
    DistanceField DistanceFieldBox(int slot, float pixelsPerEm, int padding) const;

private:
    struct Impl;
    Font();

    std::unique_ptr<Impl> impl_;
    std::vector<Glyph> glyphs_;
    // Slots of U+0000..U+00FF by codepoint (-1: not in the set); the rest are searched.
    std::vector<std::int16_t> latinSlots_;
    int fallbackSlot_ = 0;
    float ascent_ = 0, descent_ = 0, lineHeight_ = 0;
};

} // namespace orbisk
