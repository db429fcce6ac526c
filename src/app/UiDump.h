#pragma once
// What the player can read, as the state dump's "ui" section: where each
// text is on the screen and how big it is drawn, so a test can check that no
// rising text covers a piece's digit, that every text is large enough to read
// and that a price stays inside its badge.
//
//   "ui": {"payoutTexts": [{"text": "+12", "px": 15, "rect": {x, y, w, h}, "alpha": 1}],
//          "digits": [{"slot": 3, "level": 2, "rect": {...}}],     a carried piece has "slot": null
//          "texts": [{"text": "X2", "px": 14.2, "rect": {...}, "world": true}],   all but the rising ones
//          "prices": [{"slot": 6, "text": "$15", "rect": {...}, "badge": {...}}],
//          "discs": [{"line": 0, "rect": {...}}],                     the lines' multiplier discs
//          "layout": {"space": {...}, "lineSpacing": 2.4, "moneyBar": {...}, "cards": [{...}]}}
//
// Rectangles are the ink of the glyphs (not the box they are laid out in), in
// screen points with y down, divided by `pixelRatio` (the web page gives CSS
// pixels); "px" is the em size as drawn, foreshortening of the board included.
// A badge is the top of the lock's button on the screen; a disc is the whole
// multiplier coin, its rim included, as a bounce stretches it.

#include "platform/engine/Engine.h"

#include <nlohmann/json.hpp>

namespace orbisk {

/// The "ui" section of the state dump for the scene `engine` runs.
nlohmann::json DumpUi(Engine& engine, double pixelRatio);

} // namespace orbisk
