#pragma once
// Reinterpreting the bits of a float as an integer and back, which every
// Single and Double of a save needs. std::bit_cast would do, but the web
// build's standard library does not have it yet.

#include <cstring>
#include <type_traits>

namespace orbisk::nrbf {

/// The bits of `from` read as a `To` of the same size.
template<typename To, typename From>
To BitCast(const From& from) {
    static_assert(sizeof(To) == sizeof(From), "BitCast needs types of one size");
    static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

} // namespace orbisk::nrbf
