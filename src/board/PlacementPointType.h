#pragma once
// What kind of slot a placement point is: a slot of a line, a slot the scene
// keeps out of saving, or a slot of the spawn tray.

#include <cstdint>
#include <string_view>

/// Kind of a slot.
enum class PlacementPointType : std::int32_t {
    normal = 0, ///< on a line: changes refresh the board
    main = 1,   ///< never saved nor restored, no board refresh
    table = 2,  ///< on the spawn tray: merge target, default colour, no hold before dragging
};

/// Name of a kind as data files and the state dump spell it.
constexpr std::string_view PlacementPointTypeName(PlacementPointType type) {
    switch (type) {
    case PlacementPointType::normal:
        return "normal";
    case PlacementPointType::main:
        return "main";
    case PlacementPointType::table:
        return "table";
    }
    return "normal";
}
