/*
 * Packs the distance fields of several fonts into one bitmap, in two stages. Plan works from glyph
 * boxes alone: it fixes each position, the bitmap's size and the entries' rectangles. Rasterize
 * and RasterizeNext then go through Fill, which copies the pixels in, marks the entry ready and
 * widens the range of changed rows. Plan must come first, and its fonts must live until the last
 * glyph is filled.
 */
#include "platform/text/GlyphAtlas.h"

#include <algorithm>
#include <numeric>

namespace orbisk {

GlyphAtlas GlyphAtlas::Build(std::span<const Font* const> fonts) {
    GlyphAtlas atlas = Plan(fonts);
    while (atlas.RasterizeNext()) {
    }
    // Every placed glyph is in the bitmap now, so the pointers are dropped and the fonts may be
    // destroyed.
    atlas.fonts_.clear();
    return atlas;
}

GlyphAtlas GlyphAtlas::Plan(std::span<const Font* const> fonts) {
    struct Box {
        int font, slot, width, height;
        Font::DistanceField field;
    };
    std::vector<Box> boxes;
    GlyphAtlas atlas;
    atlas.fonts_.assign(fonts.begin(), fonts.end());
    atlas.entries_.resize(fonts.size());
    for (std::size_t f = 0; f < fonts.size(); ++f) {
        if (!fonts[f]) continue; // a font that failed to load: its glyphs are simply absent
        const auto glyphs = fonts[f]->Glyphs();
        atlas.entries_[f].resize(glyphs.size());
        for (std::size_t s = 0; s < glyphs.size(); ++s) {
            Font::DistanceField box = fonts[f]->DistanceFieldBox(static_cast<int>(s), kPixelsPerEm, kPadding);
            if (box.width > 0)
                boxes.push_back({static_cast<int>(f), static_cast<int>(s), box.width, box.height, box});
        }
    }
    // Shelf packing, tallest first: simple, and wastes little on glyphs of similar height.
    std::vector<std::size_t> order(boxes.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Equal heights fall back to the index, so the same fonts always give the same layout.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return boxes[a].height != boxes[b].height ? boxes[a].height > boxes[b].height : a < b;
    });
    int x = 1, y = 1, shelf = 0;
    for (std::size_t i : order) {
        const Box& b = boxes[i];
        // One pixel stays free around each glyph. At x = 1000 a width of 30 needs 1031 > 1024, so
        // a new shelf starts; after a shelf of height 40 at y = 1 it lies at y = 42.
        if (x + b.width + 1 > kWidth) {
            x = 1;
            y += shelf + 1;
            shelf = 0;
        }
        atlas.placed_.push_back({b.font, b.slot, x, y});
        x += b.width + 1;
        shelf = std::max(shelf, b.height);
    }
    // The height doubles until the last shelf fits: 661 rows needed give 1024.
    int height = 64;
    while (height < y + shelf + 1) height *= 2;
    atlas.width_ = kWidth;
    atlas.height_ = height;
    atlas.pixels_.assign(static_cast<std::size_t>(kWidth) * static_cast<std::size_t>(height), 0);

    const float w = static_cast<float>(kWidth), h = static_cast<float>(height);
    for (std::size_t k = 0; k < atlas.placed_.size(); ++k) {
        const Placed& p = atlas.placed_[k];
        // placed_ was filled in the sequence of order, so entry k of both means the same glyph.
        const Font::DistanceField& f = boxes[order[k]].field;
        Entry& e = atlas.entries_[static_cast<std::size_t>(p.font)][static_cast<std::size_t>(p.slot)];
        e.present = true;
        e.u0 = static_cast<float>(p.x) / w;
        e.v0 = static_cast<float>(p.y) / h;
        e.u1 = static_cast<float>(p.x + f.width) / w;
        e.v1 = static_cast<float>(p.y + f.height) / h;
        // The field's offsets are pixels from the pen with y down; quads are em with y up.
        e.x0 = static_cast<float>(f.offsetX) / kPixelsPerEm;
        e.x1 = static_cast<float>(f.offsetX + f.width) / kPixelsPerEm;
        // The sign flips with the axis: an offset of -40 and a height of 52 give y1 = 40 / 48 =
        // 0.83 and y0 = -12 / 48 = -0.25.
        e.y1 = static_cast<float>(-f.offsetY) / kPixelsPerEm;
        e.y0 = static_cast<float>(-f.offsetY - f.height) / kPixelsPerEm;
    }
    return atlas;
}

void GlyphAtlas::Fill(const Placed& p) {
    Entry& e = entries_[static_cast<std::size_t>(p.font)][static_cast<std::size_t>(p.slot)];
    // A glyph is counted once, or rasterized_ would no longer match placed_.size() in Complete.
    if (e.ready) return;
    e.ready = true;
    ++rasterized_;
    const Font::DistanceField f =
        fonts_[static_cast<std::size_t>(p.font)]->RasterizeDistanceField(p.slot, kPixelsPerEm, kPadding);
    for (int row = 0; row < f.height; ++row)
        std::copy_n(f.pixels.begin() + static_cast<std::ptrdiff_t>(row) * f.width, f.width,
                    pixels_.begin() + static_cast<std::ptrdiff_t>(p.y + row) * kWidth + p.x);
    // Equal bounds mean no changes yet. Otherwise one range covers both: rows 1..41 and 100..140
    // become 1..140, with the untouched rows between them.
    if (changedFirst_ == changedEnd_) {
        changedFirst_ = p.y;
        changedEnd_ = p.y + f.height;
    } else {
        changedFirst_ = std::min(changedFirst_, p.y);
        changedEnd_ = std::max(changedEnd_, p.y + f.height);
    }
}

bool GlyphAtlas::Rasterize(int font, int slot) {
    const Entry& e = Lookup(font, slot);
    // An unknown font or slot also ends here, because Lookup answers it with an entry that is not
    // present.
    if (!e.present || e.ready) return true;
    // Placed glyphs are few hundred; a search is cheaper than an index kept for a one-off.
    for (const Placed& p : placed_)
        if (p.font == font && p.slot == slot) {
            Fill(p);
            return true;
        }
    return false;
}

bool GlyphAtlas::RasterizeNext() {
    // next_ only moves forward; glyphs that Rasterize has already filled are passed over.
    while (next_ < placed_.size()) {
        const Placed& p = placed_[next_++];
        const Entry& e = entries_[static_cast<std::size_t>(p.font)][static_cast<std::size_t>(p.slot)];
        if (e.ready) continue;
        Fill(p);
        return true;
    }
    return false;
}

const GlyphAtlas::Entry& GlyphAtlas::Lookup(int font, int slot) const {
    if (font < 0 || static_cast<std::size_t>(font) >= entries_.size()) return empty_;
    const auto& list = entries_[static_cast<std::size_t>(font)];
    // A font that was null in Plan has an empty list, so any slot of it gives the empty entry.
    if (slot < 0 || static_cast<std::size_t>(slot) >= list.size()) return empty_;
    return list[static_cast<std::size_t>(slot)];
}

} // namespace orbisk
