#pragma once
// The save records of Cref variables: one small file per variable, holding
// the variable's value and the id of the variable that wrote it. The file is
// a .NET binary object stream of one of these classes, exactly as the game's
// earlier builds wrote it, so players keep their progress across versions.

#include "platform/nrbf/ClassLayout.h"

#include <tl/expected.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace orbisk::nrbf {
struct Object;
class ObjectGraph;
class Writer;
} // namespace orbisk::nrbf

namespace Tavel::Cref {

/// The code module every save class of the game is filed under. Readers bind
/// by the simple name only, so saves from builds with another version load.
inline constexpr std::string_view kSaveLibraryName =
    "Orbisk, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
/// The simple name in kSaveLibraryName: all a reader compares.
inline constexpr std::string_view kSaveLibrarySimpleName = "Orbisk";

/// What every Cref record carries: the `Id` of the variable that wrote it.
/// Written at every save, never compared at load.
struct CrefBaseSaveReference {
    std::optional<std::string> ID;
    bool operator==(const CrefBaseSaveReference&) const = default;
};

/// A saved CrefBOOL.
struct CrefBOOLSaveReference : CrefBaseSaveReference {
    bool Value = false;
    bool operator==(const CrefBOOLSaveReference&) const = default;
};

/// A saved CrefDOUBLE.
struct CrefDOUBLESaveReference : CrefBaseSaveReference {
    double Value = 0.0;
    bool operator==(const CrefDOUBLESaveReference&) const = default;
};

/// A saved CrefFLOAT.
struct CrefFLOATSaveReference : CrefBaseSaveReference {
    float Value = 0.0f;
    bool operator==(const CrefFLOATSaveReference&) const = default;
};

/// A saved CrefINT.
struct CrefINTSaveReference : CrefBaseSaveReference {
    std::int32_t Value = 0;
    bool operator==(const CrefINTSaveReference&) const = default;
};

/// A saved CrefLONG.
struct CrefLONGSaveReference : CrefBaseSaveReference {
    std::int64_t Value = 0;
    bool operator==(const CrefLONGSaveReference&) const = default;
};

/// A saved CrefULONG.
struct CrefULONGSaveReference : CrefBaseSaveReference {
    std::uint64_t Value = 0;
    bool operator==(const CrefULONGSaveReference&) const = default;
};

/// A saved CrefSTRING; the text may be absent (null), which is not the same as empty.
struct CrefSTRINGSaveReference : CrefBaseSaveReference {
    std::optional<std::string> Value;
    bool operator==(const CrefSTRINGSaveReference&) const = default;
};

/// A saved CrefTransform: world position, world rotation (quaternion) and local scale.
struct CrefTransformSaveReference : CrefBaseSaveReference {
    float posX = 0, posY = 0, posZ = 0;
    float rotX = 0, rotY = 0, rotZ = 0, rotW = 0;
    float scaleX = 0, scaleY = 0, scaleZ = 0;
    bool operator==(const CrefTransformSaveReference&) const = default;
};

/// Any one of the Cref records.
using CrefRecord = std::variant<CrefBOOLSaveReference, CrefDOUBLESaveReference, CrefFLOATSaveReference,
                                CrefINTSaveReference, CrefLONGSaveReference, CrefULONGSaveReference,
                                CrefSTRINGSaveReference, CrefTransformSaveReference>;

/// The record's class name without its namespace, e.g. "CrefINTSaveReference".
std::string_view CrefRecordName(const CrefRecord& record);

/// How a Cref save file holds its record (see platform/nrbf/RecordCodec.h): the
/// record's kind picks its class; the caller checks that it is the kind it asked for.
struct CrefRecordCodec {
    using Record = CrefRecord;
    static constexpr std::string_view kName = "Cref save";
    static constexpr std::string_view kLibrary = kSaveLibraryName;

    /// The classes of the kinds, in the order of CrefRecord's alternatives.
    static std::span<const orbisk::nrbf::ClassLayout> Roots();
    static std::size_t RootIndex(const CrefRecord& record) { return record.index(); }
    static void WriteMembers(orbisk::nrbf::Writer& out, const CrefRecord& record);
    static tl::expected<CrefRecord, std::string> ReadMembers(const orbisk::nrbf::ObjectGraph& graph,
                                                             const orbisk::nrbf::Object& root,
                                                             std::size_t rootIndex);
};

} // namespace Tavel::Cref
