#pragma once
// Named operations a component offers to authored event hooks.
//
// Level files wire reactions by name ("call SpawnNewNumber on NumberTable").
// Each component class lists the operations it allows in a small static
// table; names are resolved when the level loads, so a typo is a load error
// rather than a silent no-op, and delayed calls by name use the same table.

#include "platform/events/Callback.h"

#include <span>
#include <string_view>

namespace orbisk {

/// One callable operation: its authored name and the function it runs.
struct Operation {
    std::string_view name;
    Callback::Thunk thunk;
};

/// Table entry for member function `Fn` (a `void T::Fn()`) under `name`.
template<auto Fn>
constexpr Operation Op(std::string_view name) {
    return {name, &detail::Trampoline<Fn>};
}

/// The operation called `name` in `table`, or null.
inline const Operation* FindOperation(std::span<const Operation> table, std::string_view name) {
    for (const Operation& op : table)
        if (op.name == name) return &op;
    return nullptr;
}

} // namespace orbisk
