/*
 * Caches a layout against the text version, settings and font it was built from. Changing the text
 * only raises the version; the next Layout call does the work.
 */
#include "platform/text/TextLabel.h"

#include "platform/engine/Engine.h"

namespace orbisk {

void TextLabel::SetText(std::string_view text) {
    if (text == text_) return;
    text_.assign(text.data(), text.size());
    ++textVersion_;
}

const TextLayout& TextLabel::Layout() {
    const Font* font = GetEngine().GetFonts().Get(fontStyle);
    const Key key{textVersion_, settings, font};
    if (key == built_) return layout_;
    // Stored for a null font too, so the layout is cleared once, not on each call.
    built_ = key;
    if (font)
        layout_.Build(*font, text_, settings);
    else
        layout_.Clear();
    return layout_;
}

} // namespace orbisk
