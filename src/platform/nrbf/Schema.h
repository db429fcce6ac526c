#pragma once
// The whitelist a reader works from. Each save record lists the layouts of its
// own classes; a stream holding any other class, or a known class with other
// members, is refused before a single value of it is read.

#include "platform/nrbf/ClassLayout.h"

#include <span>
#include <string_view>
#include <vector>

namespace orbisk::nrbf {

/// The classes and arrays a reader accepts. It keeps pointers: the layouts it
/// is given must outlive it (they are constants in the code that owns them).
class Schema {
public:
    /// Accepts instances of `layout`.
    Schema& Add(const ClassLayout& layout);
    /// Accepts instances of every layout in `layouts`.
    Schema& Add(std::span<const ClassLayout> layouts);
    /// Accepts single-dimension arrays of `layout`'s element class.
    Schema& Add(const ArrayLayout& layout);

    /// The accepted class named `name`, written as a system class or not; null if none.
    const ClassLayout* FindClass(std::string_view name, bool systemClass) const;
    /// The accepted array of `elementClass` items; null if none.
    const ArrayLayout* FindArray(std::string_view elementClass) const;

private:
    std::vector<const ClassLayout*> classes_;
    std::vector<const ArrayLayout*> arrays_;
};

} // namespace orbisk::nrbf
