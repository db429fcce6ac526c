#pragma once
// Member layouts of the classes a stream may hold. The same description drives
// both sides: the writer emits it as the class record's metadata, and the
// reader accepts a class record only when its metadata matches one of these
// exactly, so a save can never smuggle in a class or a member we did not plan.

#include "platform/nrbf/NrbfCodes.h"

#include <span>
#include <string_view>

namespace orbisk::nrbf {

/// One member of a class, in stream order.
struct MemberLayout {
    std::string_view name;
    BinaryType type = BinaryType::Primitive;
    PrimitiveType primitive = PrimitiveType::None; ///< For Primitive members.
    std::string_view typeName = {};                ///< For SystemClass and Class members.
    std::string_view library = {};                 ///< For Class members: simple library name.
};

/// A class and its members. System classes (those of the .NET core library)
/// have no library record, so their `library` is empty.
struct ClassLayout {
    std::string_view name;
    std::string_view library; ///< Simple name, e.g. "Game" of "Game, Version=1.0.0.0, ...".
    std::span<const MemberLayout> members;

    /// True for a class written as SystemClassWithMembersAndTypes.
    constexpr bool IsSystemClass() const { return library.empty(); }
};

/// A single-dimension BinaryArray whose items are instances of one class.
struct ArrayLayout {
    std::string_view elementClass;
    std::string_view library; ///< Simple name of the library that holds the element class.
};

/// The simple name of a library: what comes before the first comma, trimmed.
std::string_view SimpleLibraryName(std::string_view fullName);

/// True when two type names agree once every library's version, culture and
/// public key token are left out, as the .NET reader binds generic arguments.
bool SameTypeName(std::string_view a, std::string_view b);

} // namespace orbisk::nrbf
