#pragma once
// Boards for the simulator's tests, written as text: one string per line,
// a digit for a piece, '.' for an empty slot, '#' for a locked one; the tray
// the same way. Slot ids run along the lines and then the tray, so on a board
// of lines of five, line l position p is id 5 * l + p.

#include "BoardView.h"

#include <string>
#include <vector>

namespace orbisk::sim::test {

struct BoardText {
    std::vector<std::string> lines;
    std::string tray;
};

inline BoardView MakeBoard(const BoardText& text, double multiplier = 2, int defaultCount = 3) {
    BoardView view;
    view.topLevel = 9;
    view.pulseSpeed = 3.14159265358979;
    auto add = [&view](char c, int line, int index) {
        SlotView s;
        s.id = static_cast<int>(view.slots.size());
        s.line = line;
        s.index = index;
        s.unlocked = c != '#';
        s.level = c >= '0' && c <= '9' ? c - '0' : kEmpty;
        view.slots.push_back(s);
        return s.id;
    };
    for (std::size_t l = 0; l < text.lines.size(); ++l) {
        LineView line;
        line.multiplier = multiplier;
        line.defaultPlacementPointCount = defaultCount;
        for (std::size_t i = 0; i < text.lines[l].size(); ++i)
            line.slots.push_back(add(text.lines[l][i], static_cast<int>(l), static_cast<int>(i)));
        view.lines.push_back(line);
    }
    for (std::size_t i = 0; i < text.tray.size(); ++i)
        view.tray.push_back(add(text.tray[i], -1, static_cast<int>(i)));
    return view;
}

inline BoardText WriteBoard(const BoardView& view) {
    BoardText text;
    auto cell = [](const SlotView& s) {
        return !s.unlocked ? '#' : s.Full() ? static_cast<char>('0' + s.level) : '.';
    };
    for (const LineView& line : view.lines) {
        std::string digits;
        for (int s : line.slots) digits += cell(view.slots[static_cast<std::size_t>(s)]);
        text.lines.push_back(digits);
    }
    for (int t : view.tray) text.tray += cell(view.slots[static_cast<std::size_t>(t)]);
    return text;
}

} // namespace orbisk::sim::test
