#include "platform/text/GlyphAtlas.h"

#include <algorithm>
#include <numeric>

namespace orbisk {

GlyphAtlas GlyphAtlas::Build(std::span<const Font* const> fonts) {
    struct Pending {
        int font, slot;
        Font::DistanceField field;
    };
    std::vector<Pending> pending;
    GlyphAtlas atlas;
    atlas.entries_.resize(fonts.size());
    for (std::size_t f = 0; f < fonts.size(); ++f) {
        if (!fonts[f]) continue; // a font that failed to load: its glyphs are simply absent
        const auto glyphs = fonts[f]->Glyphs();
        atlas.entries_[f].resize(glyphs.size());
        for (std::size_t s = 0; s < glyphs.size(); ++s) {
            Font::DistanceField field =
                fonts[f]->RasterizeDistanceField(static_cast<int>(s), kPixelsPerEm, kPadding);
            if (field.width > 0)
                pending.push_back({static_cast<int>(f), static_cast<int>(s), std::move(field)});
        }
    }
    // Shelf packing, tallest first: simple, and wastes little on glyphs of similar height.
    std::vector<std::size_t> order(pending.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return pending[a].field.height != pending[b].field.height
                   ? pending[a].field.height > pending[b].field.height
                   : a < b;
    });
    struct Place {
        int x, y;
    };
    std::vector<Place> places(pending.size());
    int x = 1, y = 1, shelf = 0;
    for (std::size_t i : order) {
        const Font::DistanceField& f = pending[i].field;
        if (x + f.width + 1 > kWidth) {
            x = 1;
            y += shelf + 1;
            shelf = 0;
        }
        places[i] = {x, y};
        x += f.width + 1;
        shelf = std::max(shelf, f.height);
    }
    int height = 64;
    while (height < y + shelf + 1) height *= 2;
    atlas.width_ = kWidth;
    atlas.height_ = height;
    atlas.pixels_.assign(static_cast<std::size_t>(kWidth) * static_cast<std::size_t>(height), 0);

    const float w = static_cast<float>(kWidth), h = static_cast<float>(height);
    for (std::size_t i = 0; i < pending.size(); ++i) {
        const Font::DistanceField& f = pending[i].field;
        for (int row = 0; row < f.height; ++row)
            std::copy_n(f.pixels.begin() + static_cast<std::ptrdiff_t>(row) * f.width, f.width,
                        atlas.pixels_.begin() + static_cast<std::ptrdiff_t>(places[i].y + row) * kWidth +
                            places[i].x);
        Entry& e = atlas.entries_[static_cast<std::size_t>(pending[i].font)]
                                 [static_cast<std::size_t>(pending[i].slot)];
        e.present = true;
        e.u0 = static_cast<float>(places[i].x) / w;
        e.v0 = static_cast<float>(places[i].y) / h;
        e.u1 = static_cast<float>(places[i].x + f.width) / w;
        e.v1 = static_cast<float>(places[i].y + f.height) / h;
        // The field's offsets are pixels from the pen with y down; quads are em with y up.
        e.x0 = static_cast<float>(f.offsetX) / kPixelsPerEm;
        e.x1 = static_cast<float>(f.offsetX + f.width) / kPixelsPerEm;
        e.y1 = static_cast<float>(-f.offsetY) / kPixelsPerEm;
        e.y0 = static_cast<float>(-f.offsetY - f.height) / kPixelsPerEm;
    }
    return atlas;
}

const GlyphAtlas::Entry& GlyphAtlas::Lookup(int font, int slot) const {
    if (font < 0 || static_cast<std::size_t>(font) >= entries_.size()) return empty_;
    const auto& list = entries_[static_cast<std::size_t>(font)];
    if (slot < 0 || static_cast<std::size_t>(slot) >= list.size()) return empty_;
    return list[static_cast<std::size_t>(slot)];
}

} // namespace orbisk
