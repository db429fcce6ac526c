/*
 * Loads fonts on demand and keeps each outcome, a font or an error, in an array slot per style.
 * Preload and PlannedAtlas go through Get, so a style is tried once until SetFolder clears the
 * slots. Atlas rasterises whatever PlannedAtlas has laid out but not yet filled.
 */
#include "platform/text/FontLibrary.h"

#include <cstdio>
#include <vector>

#ifndef ORBISK_FONT_DIR
#define ORBISK_FONT_DIR "fonts"
#endif

namespace orbisk {

FontLibrary::FontLibrary() : folder_(ORBISK_FONT_DIR) {}

FontLibrary::FontLibrary(std::filesystem::path folder) : folder_(std::move(folder)) {}

// Ends the life of what Get and the atlas methods handed out before. The atlas must go too, since
// it points to the dropped fonts.
void FontLibrary::SetFolder(std::filesystem::path folder) {
    folder_ = std::move(folder);
    for (auto& f : fonts_) f.reset();
    // Forgetting the errors lets a failed style be tried again in the new folder.
    for (auto& e : errors_) e.reset();
    atlas_.reset();
}

const char* FontLibrary::FileName(FontStyle style) {
    return style == FontStyle::Bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
}

const Font* FontLibrary::Get(FontStyle style) {
    const auto i = static_cast<std::size_t>(style);
    if (fonts_[i]) return fonts_[i].get();
    if (errors_[i]) return nullptr;
    auto font = Font::Load(folder_ / FileName(style));
    if (!font) {
        errors_[i] = font.error();
        std::fprintf(stderr, "orbisk: %s (text in this style stays blank)\n", font.error().c_str());
        return nullptr;
    }
    fonts_[i] = std::move(*font);
    return fonts_[i].get();
}

tl::expected<void, std::string> FontLibrary::Preload() {
    for (int s = 0; s < kStyleCount; ++s)
        if (!Get(static_cast<FontStyle>(s))) return tl::unexpected(*errors_[static_cast<std::size_t>(s)]);
    return {};
}

GlyphAtlas& FontLibrary::PlannedAtlas() {
    if (!atlas_) {
        // The atlas numbers fonts by style; a style that failed is a null entry.
        std::vector<const Font*> fonts;
        fonts.reserve(kStyleCount);
        // A failed style still takes its place as null; skipping it would shift the numbers of
        // later styles.
        for (int s = 0; s < kStyleCount; ++s) fonts.push_back(Get(static_cast<FontStyle>(s)));
        atlas_ = GlyphAtlas::Plan(fonts);
    }
    return *atlas_;
}

const GlyphAtlas& FontLibrary::Atlas() {
    GlyphAtlas& atlas = PlannedAtlas();
    while (atlas.RasterizeNext()) {
    }
    return atlas;
}

} // namespace orbisk
