#pragma once
// A piece of text in the world or on the UI canvas.
//
// The label holds its text, tint and layout settings; the renderer draws its
// layout with the glyph atlas. World labels lie in their object's local XY
// plane facing -Z, sized in world units; labels on a UI object take their
// box from the object's UiRect and are sized in reference pixels. With
// auto-size on, the label picks the largest font size between its limits at
// which the text fits the box, which is how long numbers keep inside a piece.
// It is a ColorTarget, so colour and fade tweens drive it.

#include "platform/math/Color.h"
#include "platform/render/AlphaTarget.h"
#include "platform/text/FontLibrary.h"
#include "platform/text/TextLayout.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace orbisk {

/// Text with a tint, layout settings and a cached layout.
class TextLabel : public ColorTarget {
public:
    /// Size, auto-size limits, alignment, wrapping and box; read at the next layout.
    TextSettings settings;
    /// Which of the game's fonts.
    FontStyle fontStyle = FontStyle::Regular;
    /// Tint, alpha included.
    Color color = Color::White();
    /// Hidden labels stay in the scene but are not drawn.
    bool visible = true;
    /// Render layer (0..31) of a world label: which cameras draw it.
    int layer = 0;

    TextLabel() = default;
    /// A label showing `text`.
    explicit TextLabel(std::string_view text) : text_(text) {}

    /// The text, UTF-8.
    const std::string& Text() const { return text_; }
    /// Replaces the text (no layout work when it is the same).
    void SetText(std::string_view text);

    Color GetColor() const override { return color; }
    void SetColor(Color c) override { color = c; }

    /// The layout for the current text and settings, rebuilt only when they changed.
    const TextLayout& Layout();
    /// The font size the layout chose.
    float FontSizeUsed() { return Layout().FontSize(); }
    /// True when the label should be drawn this frame.
    bool ShouldDraw() const { return visible && IsActiveAndEnabled() && !text_.empty(); }

private:
    std::string text_;
    std::uint64_t textVersion_ = 1;
    TextLayout layout_;
    // What the cached layout was built from.
    struct Key {
        std::uint64_t textVersion = 0;
        TextSettings settings;
        const Font* font = nullptr;
        bool operator==(const Key&) const = default;
    };
    Key built_;
};

} // namespace orbisk
