#include "platform/text/Font.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace orbisk {

namespace {

// Symbols beyond Latin-1 that the game's texts use.
constexpr char32_t kExtraCodepoints[] = {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026,
                                         0x20AC, 0x2190, 0x2191, 0x2192, 0x2193, 0x2212, 0x2605, 0x2713};

} // namespace

struct Font::Impl {
    std::vector<std::uint8_t> bytes;
    stbtt_fontinfo info{};
    float emScale = 0;
};

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

tl::expected<std::unique_ptr<Font>, std::string> Font::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return tl::unexpected(file.string() + ": cannot open the font");
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FromBytes(std::move(bytes), file.string());
}

tl::expected<std::unique_ptr<Font>, std::string> Font::FromBytes(std::vector<std::uint8_t> bytes,
                                                                 const std::string& name) {
    std::unique_ptr<Font> font(new Font());
    Impl& impl = *font->impl_;
    impl.bytes = std::move(bytes);
    // stb_truetype trusts the tables it reads; the least we check is that
    // there is a font directory before handing it the bytes.
    if (impl.bytes.size() < 12 || stbtt_GetFontOffsetForIndex(impl.bytes.data(), 0) < 0 ||
        !stbtt_InitFont(&impl.info, impl.bytes.data(), stbtt_GetFontOffsetForIndex(impl.bytes.data(), 0)))
        return tl::unexpected(name + ": not a TrueType font");
    impl.emScale = stbtt_ScaleForMappingEmToPixels(&impl.info, 1.0f);

    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&impl.info, &ascent, &descent, &gap);
    font->ascent_ = static_cast<float>(ascent) * impl.emScale;
    font->descent_ = static_cast<float>(descent) * impl.emScale;
    font->lineHeight_ = static_cast<float>(ascent - descent + gap) * impl.emScale;

    font->latinSlots_.assign(256, -1);
    auto add = [&](char32_t cp) {
        const int index = stbtt_FindGlyphIndex(&impl.info, static_cast<int>(cp));
        if (index == 0 && cp != U' ') return;
        Glyph g;
        g.codepoint = cp;
        g.fontIndex = index;
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&impl.info, index, &advance, &bearing);
        g.advance = static_cast<float>(advance) * impl.emScale;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        if (!stbtt_IsGlyphEmpty(&impl.info, index) &&
            stbtt_GetGlyphBox(&impl.info, index, &x0, &y0, &x1, &y1)) {
            g.x0 = static_cast<float>(x0) * impl.emScale;
            g.y0 = static_cast<float>(y0) * impl.emScale;
            g.x1 = static_cast<float>(x1) * impl.emScale;
            g.y1 = static_cast<float>(y1) * impl.emScale;
        }
        if (cp < 256) font->latinSlots_[cp] = static_cast<std::int16_t>(font->glyphs_.size());
        font->glyphs_.push_back(g);
    };
    for (char32_t cp = 32; cp < 127; ++cp) add(cp);
    for (char32_t cp = 160; cp < 256; ++cp) add(cp);
    for (char32_t cp : kExtraCodepoints) add(cp);
    if (font->latinSlots_[U'?'] < 0) return tl::unexpected(name + ": the font has no '?' glyph");
    font->fallbackSlot_ = font->latinSlots_[U'?'];
    return font;
}

int Font::SlotOf(char32_t codepoint) const {
    if (codepoint < 256) {
        const int slot = latinSlots_[codepoint];
        return slot >= 0 ? slot : fallbackSlot_;
    }
    for (std::size_t i = 0; i < glyphs_.size(); ++i)
        if (glyphs_[i].codepoint == codepoint) return static_cast<int>(i);
    return fallbackSlot_;
}

float Font::Kerning(int leftSlot, int rightSlot) const {
    const int a = glyphs_[static_cast<std::size_t>(leftSlot)].fontIndex;
    const int b = glyphs_[static_cast<std::size_t>(rightSlot)].fontIndex;
    return static_cast<float>(stbtt_GetGlyphKernAdvance(&impl_->info, a, b)) * impl_->emScale;
}

Font::DistanceField Font::RasterizeDistanceField(int slot, float pixelsPerEm, int padding) const {
    DistanceField field;
    const Glyph& g = glyphs_[static_cast<std::size_t>(slot)];
    if (!g.HasInk()) return field;
    const float onEdgePerPixel = 128.0f / static_cast<float>(std::max(padding, 1));
    unsigned char* sdf =
        stbtt_GetGlyphSDF(&impl_->info, impl_->emScale * pixelsPerEm, g.fontIndex, padding, 128,
                          onEdgePerPixel, &field.width, &field.height, &field.offsetX, &field.offsetY);
    if (!sdf) return DistanceField{};
    field.pixels.assign(sdf,
                        sdf + static_cast<std::size_t>(field.width) * static_cast<std::size_t>(field.height));
    stbtt_FreeSDF(sdf, nullptr);
    return field;
}

} // namespace orbisk
