#pragma once
// How a level looks: the colours of its board, the sizes of its colliders and
// meshes, and the names and colours of its upgrade cards. A level file may
// set any of it in its "look" object; what it leaves out keeps the values
// below, so a file without the object builds the board as it always was.
//
//   "look": {
//     "colors": {"slotPad": [0.36, 0.4, 0.52, 1], "hover": "#FFD940", ...},
//     "colliders": {"slot": [1.2, 0.6, 1.2], "lock": [...], "piece": [...]},
//     "shapes": {"piece": {"size": [0.95, 0.55, 0.95], "cornerRadius": 0.22},
//                "cap": {"size": [...]}, "dot": {"radius": 0.09},
//                "coin": {"radius": 0.5, "height": 0.12}, ...},
//     "texts": {"digit": 0.7, "price": 0.58, "multiplier": 0.58, "rising": 0.58},
//     "ui": {"speedCard": {"name": "Speed", "color": [...]}, "addCard": {...},
//            "cardGrey": [...], "incomeIcon": [...], ...}}
//
// The keys are the names of the fields below (the dot's is "dot": {"radius"}).
// Colours are written as ReadColor reads them; every size is above 0. A key
// the look does not know is an error, so a misspelt one never goes unnoticed.

#include "platform/data/JsonField.h"
#include "platform/math/Color.h"
#include "platform/math/Vec3.h"

#include <string>

namespace orbisk {

/// A box with rounded vertical edges (pieces, slot pads, markers).
struct TileShape {
    Vec3 size;
    float cornerRadius = 0;
    bool operator==(const TileShape&) const = default;
};

/// A closed cylinder standing on its axis (coins).
struct CylinderShape {
    float radius = 0;
    float height = 0;
    bool operator==(const CylinderShape&) const = default;
};

/// Colours of the board and its pieces.
struct LevelColors {
    // Dim beside the pieces: an empty tile is not what the eye should find first.
    Color slotPad{0.36f, 0.40f, 0.52f, 1};
    /// The marker under a slot a carried piece would land in.
    Color hover{1.0f, 0.85f, 0.25f, 1};
    /// The marker of a slot that is not part of its line's connected run.
    Color notConnected{0.70f, 0.73f, 0.78f, 1};
    /// The end caps of a connected run.
    Color cap{0.86f, 0.89f, 0.96f, 1};
    Color lock{0.30f, 0.34f, 0.42f, 1};
    /// The dim pad of a slot that can be bought, before its lock shows.
    Color socket{0.26f, 0.36f, 0.52f, 1};
    /// The ring around a lock before it knows whether the money covers its price.
    Color lockRing{1, 0, 0, 1};
    Color price{1, 1, 1, 1};
    /// The dollar and multiplier coins of a line before the palette dresses them.
    Color coin{0.6f, 0.6f, 0.6f, 1};
    /// A line's multiplier text.
    Color lineText{1, 1, 1, 1};
    Color piece = Color::White();
    Color digit{1, 1, 1, 1};
    /// The group dot after a piece, where a thousands mark goes in the number a line spells.
    Color dot{0.92f, 0.94f, 0.98f, 1};
    /// The glow under a piece.
    Color light{1, 1, 1, 0.45f};
    /// The rising text of a payout.
    Color floatingText{1, 1, 1, 1};
    /// Behind the board: each board has a colour of its own.
    Color background{0.10f, 0.12f, 0.20f, 1};
    /// The "+$22" that rises from a price tag when a purchase raised it.
    Color priceRise{1.0f, 0.78f, 0.30f, 1};
    bool operator==(const LevelColors&) const = default;
};

/// Sizes of the boxes the rays and the drop test hit.
struct LevelColliders {
    Vec3 slot{1.2f, 0.6f, 1.2f};
    Vec3 lock{1.2f, 0.6f, 1.2f};
    Vec3 piece{1.0f, 0.8f, 1.0f};
    bool operator==(const LevelColliders&) const = default;
};

/// Sizes of the level's meshes, in world units.
struct LevelShapes {
    TileShape piece{{0.95f, 0.55f, 0.95f}, 0.22f};
    TileShape slotPad{{1.1f, 0.08f, 1.1f}, 0.25f};
    /// The hover and not-connected markers and a piece's light.
    TileShape marker{{1.16f, 0.06f, 1.16f}, 0.28f};
    Vec3 cap{0.07f, 0.16f, 0.9f};
    float dotRadius = 0.09f;
    CylinderShape coin{0.5f, 0.12f};
    /// A lock's buy button, a rounded badge that widens with its price, and the ring under it.
    TileShape lockButton{{1.0f, 0.2f, 0.62f}, 0.28f};
    TileShape lockRing{{1.12f, 0.12f, 0.74f}, 0.34f};
    bool operator==(const LevelShapes&) const = default;
};

/// Em sizes of the texts that lie on the board, in world units.
struct LevelTextSizes {
    /// The digit on a piece.
    float digit = 0.7f;
    /// The price on a lock's badge.
    float price = 0.58f;
    /// A line's multiplier label on its disc.
    float multiplier = 0.58f;
    /// The rising payout, refusal and price texts (they lie lower in their lane than the price on its
    /// badge, so a little larger to read as large).
    float rising = 0.6f;
    bool operator==(const LevelTextSizes&) const = default;
};

/// One upgrade card's title and the colour of its button while it can be bought.
struct CardLook {
    std::string name;
    Color color;
    bool operator==(const CardLook&) const = default;
};

/// The upgrade cards and the income label under the money bar.
struct LevelUiLook {
    CardLook speedCard{"Speed", {0.96f, 0.45f, 0.22f, 1}};
    CardLook addCard{"New piece", {0.20f, 0.62f, 0.96f, 1}};
    /// A card's button when it is maxed or the money is short.
    Color cardGrey{0.45f, 0.48f, 0.55f, 1};
    Color cardOutline{1, 1, 1, 0.35f};
    /// A card's name and price, and its rank.
    Color cardText = Color::White();
    Color cardRankText{1, 1, 1, 0.8f};
    Color incomeIcon{1.0f, 0.78f, 0.18f, 1};
    Color incomeText{1, 1, 1, 0.9f};
    bool operator==(const LevelUiLook&) const = default;
};

/// Everything a level file may say about how its level looks.
struct LevelLook {
    LevelColors colors;
    LevelColliders colliders;
    LevelShapes shapes;
    LevelTextSizes texts;
    LevelUiLook ui;
    bool operator==(const LevelLook&) const = default;
};

/// Reads a level's "look" object; an absent one gives the defaults.
LoadResult<LevelLook> ReadLevelLook(const JsonField& field);

} // namespace orbisk
