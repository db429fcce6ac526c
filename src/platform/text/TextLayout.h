#pragma once
// Where each glyph of a text goes inside a box: line breaks, alignment and
// the font size chosen to fit.
//
// Layout needs only the font's metrics, never a GPU, so headless runs and
// tests measure text exactly as the screen shows it. Coordinates are in the
// label's own units (reference pixels for UI, world units in the world),
// with the origin at the centre of the box and y up. A layout keeps its
// buffers between builds, so relaying a counter every frame allocates
// nothing once the longest text has been seen.

#include "platform/math/Vec2.h"
#include "platform/text/Font.h"

#include <span>
#include <string_view>
#include <vector>

namespace orbisk {

/// Horizontal placement of lines in the box.
enum class TextAlign { Left, Center, Right };
/// Vertical placement of the block of lines in the box.
enum class TextVerticalAlign { Top, Middle, Bottom };

/// What a label asks of its layout.
struct TextSettings {
    /// Em size when not auto-sizing, in the label's units.
    float fontSize = 36;
    /// Pick the largest size in [minFontSize, maxFontSize] at which the text fits the box.
    bool autoSize = false;
    float minFontSize = 18;
    float maxFontSize = 72;
    TextAlign align = TextAlign::Center;
    TextVerticalAlign verticalAlign = TextVerticalAlign::Middle;
    /// Break lines at spaces to stay within the box's width.
    bool wordWrap = false;
    /// Multiplier on the font's line height.
    float lineSpacing = 1.0f;
    /// The box the text is placed in, centred on the origin.
    Vec2 box{200, 50};

    bool operator==(const TextSettings&) const = default;
};

/// One glyph to draw: its font slot and pen position (baseline, left edge of its advance).
struct PlacedGlyph {
    int slot = 0;
    float x = 0, y = 0;
};

/// The laid-out text of a label.
class TextLayout {
public:
    /// An empty layout with room for the texts a label usually shows.
    TextLayout();
    /// Lays out UTF-8 `text` with `font`; malformed bytes show as '?'.
    void Build(const Font& font, std::string_view text, const TextSettings& settings);
    /// Empties the layout (for a label without a font).
    void Clear();

    /// Glyphs with ink, in reading order (spaces are left out).
    std::span<const PlacedGlyph> Glyphs() const { return placed_; }
    /// The font size the layout used (the auto-size result when auto-sizing).
    float FontSize() const { return fontSize_; }
    /// Width of the widest line and height of the block, at FontSize().
    Vec2 Size() const { return size_; }
    /// Number of lines.
    int LineCount() const { return static_cast<int>(lines_.size()); }
    /// True when the text fits the box at FontSize().
    bool Fits() const { return fits_; }

    /// Width and height of `text` at `fontSize` on one line per '\n' (no wrapping).
    static Vec2 Measure(const Font& font, std::string_view text, float fontSize);

private:
    struct Line {
        std::size_t begin = 0, end = 0;
        float width = 0; // em
    };
    void Decode(const Font& font, std::string_view text);
    void BreakLines(const Font& font, float wrapWidthEm);
    float LineWidth(const Font& font, std::size_t begin, std::size_t end) const;
    Vec2 BlockSizeEm(const Font& font, float lineSpacing) const;
    void Place(const Font& font, const TextSettings& settings);

    std::vector<int> slots_;
    std::vector<Line> lines_;
    std::vector<PlacedGlyph> placed_;
    float fontSize_ = 0;
    Vec2 size_;
    bool fits_ = true;
};

} // namespace orbisk
