#include "platform/text/TextLayout.h"

#include <algorithm>
#include <limits>

namespace orbisk {

namespace {

constexpr int kNewline = -1;
// Room a layout takes when it is made, so that a label first shown in play (a price revealed with its
// lock) or whose text grows (a figure that gains digits) does not allocate then: glyphs and lines.
constexpr std::size_t kGlyphRoom = 32;
constexpr std::size_t kLineRoom = 4;

// Decodes one UTF-8 sequence at `i`. A malformed or cut-off sequence yields
// one U+FFFD for its lead byte and the continuation bytes that followed it.
char32_t NextCodepoint(std::string_view s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    const std::size_t extra = (b0 >> 5) == 0x6 ? 1 : (b0 >> 4) == 0xE ? 2 : (b0 >> 3) == 0x1E ? 3 : 0;
    char32_t cp = b0 & (0x3Fu >> extra);
    std::size_t n = 1;
    while (n <= extra && i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80) {
        cp = (cp << 6) | (static_cast<unsigned char>(s[i + n]) & 0x3Fu);
        ++n;
    }
    i += n;
    return extra > 0 && n == extra + 1 ? cp : 0xFFFD;
}

} // namespace

void TextLayout::Clear() {
    slots_.clear();
    lines_.clear();
    placed_.clear();
    fontSize_ = 0;
    size_ = {};
    fits_ = true;
}

void TextLayout::Decode(const Font& font, std::string_view text) {
    slots_.clear();
    for (std::size_t i = 0; i < text.size();) {
        const char32_t cp = NextCodepoint(text, i);
        if (cp == U'\r') continue;
        slots_.push_back(cp == U'\n' ? kNewline : font.SlotOf(cp));
    }
}

float TextLayout::LineWidth(const Font& font, std::size_t begin, std::size_t end) const {
    const auto glyphs = font.Glyphs();
    float width = 0;
    for (std::size_t i = begin; i < end; ++i) {
        width += glyphs[static_cast<std::size_t>(slots_[i])].advance;
        if (i + 1 < end) width += font.Kerning(slots_[i], slots_[i + 1]);
    }
    return width;
}

void TextLayout::BreakLines(const Font& font, float wrapWidthEm) {
    lines_.clear();
    const int space = font.SlotOf(U' ');
    auto addLine = [&](std::size_t b, std::size_t e) {
        while (e > b && slots_[e - 1] == space) --e;
        lines_.push_back({b, e, LineWidth(font, b, e)});
    };
    std::size_t begin = 0;
    while (true) {
        std::size_t end = begin;
        while (end < slots_.size() && slots_[end] != kNewline) ++end;
        // [begin, end) is one paragraph; wrap it greedily at spaces.
        std::size_t lineBegin = begin;
        while (LineWidth(font, lineBegin, end) > wrapWidthEm) {
            // Break at the last space that keeps the line within the width;
            // a word wider than the box stays whole and overflows.
            std::size_t breakAt = end;
            for (std::size_t i = lineBegin + 1; i < end; ++i) {
                if (slots_[i] != space) continue;
                if (LineWidth(font, lineBegin, i) > wrapWidthEm) {
                    if (breakAt == end) breakAt = i;
                    break;
                }
                breakAt = i;
            }
            if (breakAt == end) break;
            addLine(lineBegin, breakAt);
            lineBegin = breakAt;
            while (lineBegin < end && slots_[lineBegin] == space) ++lineBegin;
        }
        addLine(lineBegin, end);
        if (end >= slots_.size()) break;
        begin = end + 1;
    }
}

Vec2 TextLayout::BlockSizeEm(const Font& font, float lineSpacing) const {
    float width = 0;
    for (const Line& l : lines_) width = std::max(width, l.width);
    const float height = (font.Ascent() - font.Descent()) +
                         static_cast<float>(lines_.size() - 1) * font.LineHeight() * lineSpacing;
    return {width, height};
}

TextLayout::TextLayout() {
    slots_.reserve(kGlyphRoom);
    placed_.reserve(kGlyphRoom);
    lines_.reserve(kLineRoom);
}

void TextLayout::Build(const Font& font, std::string_view text, const TextSettings& s) {
    Decode(font, text);
    const float noWrap = std::numeric_limits<float>::infinity();
    const float minSize = std::max(0.01f, std::min(s.minFontSize, s.maxFontSize));
    const float maxSize = std::max(minSize, s.maxFontSize);
    auto fitsAt = [&](float size) {
        BreakLines(font, s.wordWrap ? s.box.x / size : noWrap);
        const Vec2 em = BlockSizeEm(font, s.lineSpacing);
        // A hair of slack: a size computed to fit exactly must count as fitting.
        return em.x * size <= s.box.x * 1.0001f && em.y * size <= s.box.y * 1.0001f;
    };
    if (!s.autoSize) {
        fontSize_ = std::max(0.0f, s.fontSize);
    } else if (!s.wordWrap) {
        // Without wrapping the block scales linearly with the size: solve for it.
        BreakLines(font, noWrap);
        const Vec2 em = BlockSizeEm(font, s.lineSpacing);
        float size = maxSize;
        if (em.x > 0) size = std::min(size, s.box.x / em.x);
        if (em.y > 0) size = std::min(size, s.box.y / em.y);
        fontSize_ = std::clamp(size, minSize, maxSize);
    } else if (fitsAt(maxSize)) {
        fontSize_ = maxSize;
    } else {
        // Wrapping changes the lines with the size; bisect to a tenth of a percent.
        float lo = minSize, hi = maxSize;
        for (int i = 0; i < 24 && hi - lo > maxSize * 1e-3f; ++i) {
            const float mid = 0.5f * (lo + hi);
            (fitsAt(mid) ? lo : hi) = mid;
        }
        fontSize_ = lo;
    }
    fits_ = fontSize_ > 0 ? fitsAt(fontSize_) : true;
    if (fontSize_ <= 0) BreakLines(font, noWrap);
    Place(font, s);
}

void TextLayout::Place(const Font& font, const TextSettings& s) {
    placed_.clear();
    const float size = fontSize_;
    const Vec2 em = BlockSizeEm(font, s.lineSpacing);
    size_ = em * size;
    float top = 0;
    switch (s.verticalAlign) {
    case TextVerticalAlign::Top:
        top = s.box.y * 0.5f;
        break;
    case TextVerticalAlign::Middle:
        top = size_.y * 0.5f;
        break;
    case TextVerticalAlign::Bottom:
        top = -s.box.y * 0.5f + size_.y;
        break;
    }
    float baseline = top - font.Ascent() * size;
    const auto glyphs = font.Glyphs();
    for (const Line& line : lines_) {
        const float width = line.width * size;
        float x = s.align == TextAlign::Left    ? -s.box.x * 0.5f
                  : s.align == TextAlign::Right ? s.box.x * 0.5f - width
                                                : -width * 0.5f;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const Glyph& g = glyphs[static_cast<std::size_t>(slots_[i])];
            if (g.HasInk()) placed_.push_back({slots_[i], x, baseline});
            x += g.advance * size;
            if (i + 1 < line.end) x += font.Kerning(slots_[i], slots_[i + 1]) * size;
        }
        baseline -= font.LineHeight() * s.lineSpacing * size;
    }
}

Vec2 TextLayout::Measure(const Font& font, std::string_view text, float fontSize) {
    TextLayout layout;
    TextSettings s;
    s.fontSize = fontSize;
    layout.Build(font, text, s);
    return layout.Size();
}

} // namespace orbisk
