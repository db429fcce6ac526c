#pragma once
// The keys the game listens to: a handful for the desktop window (back,
// pause, debugging shortcuts, the example level's modifiers) and for
// scripted headless runs.

#include <cstddef>
#include <optional>
#include <string_view>

namespace orbisk {

/// A keyboard key the game can ask about.
enum class Key : unsigned char {
    Escape,
    Space,
    Enter,
    Backspace,
    Tab,
    Left,
    Right,
    Up,
    Down,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    LeftShift,
    LeftControl,
    LeftAlt,
    Count
};

/// Number of keys the game knows.
inline constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Count);

/// The key named `name` ("escape", "space", "a", "7", ... lower case), as scripts spell them.
std::optional<Key> KeyFromName(std::string_view name);
/// The script name of a key.
std::string_view KeyName(Key key);

} // namespace orbisk
