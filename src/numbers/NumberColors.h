#pragma once
// The palette of the pieces and the line marks: one colour per length of a
// connected run (entry 0 also dresses pieces on the tray and in hand, unless
// the palette gives an accent per piece level for them), the
// colour of everything that is off, and the dollar and multiplier colours.

#include "platform/data/DataAsset.h"
#include "platform/data/JsonField.h"
#include "platform/math/Color.h"

#include <vector>

/// Colour palette data asset.
class NumberColors : public orbisk::DataAsset {
public:
    std::vector<orbisk::Color> colors;
    /// Tray and carried pieces by level (optional; the last one serves the levels past the list):
    /// a 3 and a 4 tell apart at a glance before they are on a line. Without it they wear entry 0.
    std::vector<orbisk::Color> levelAccents;
    orbisk::Color disabled;
    orbisk::Color dollarDefault;
    orbisk::Color multiplierDefault;
};

/// Reads a colour written as "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] in 0..1.
orbisk::LoadResult<orbisk::Color> ReadColor(const orbisk::JsonField& field);
/// Reads a palette: {"colors": [...], "disabled": ..., "dollarDefault": ..., "multiplierDefault": ...}.
orbisk::LoadResult<std::unique_ptr<NumberColors>> ReadNumberColors(const orbisk::JsonField& field);
