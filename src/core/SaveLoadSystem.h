#pragma once
// The legacy whole-game record in "/TavelCore.dat". It has no content; the
// game still writes and reads it at start-up, so its bytes stay what they were.

#include "cref/CrefSaveReference.h"
#include "platform/nrbf/ClassLayout.h"

#include <tl/expected.hpp>

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace orbisk {
class DataFolder;
}

namespace orbisk::nrbf {
struct Object;
class ObjectGraph;
class Writer;
} // namespace orbisk::nrbf

/// The legacy record: a class with no members.
class SaveLoadSystem {
public:
    /// File of the record inside the data folder.
    static constexpr const char* kFileName = "/TavelCore.dat";
    /// The record in use, set by Load.
    static inline std::unique_ptr<SaveLoadSystem> instance;

    /// Reads the record, or makes and writes a new one when there is no
    /// readable file; a damaged file is moved aside so start-up goes on.
    static void Load(orbisk::DataFolder& folder);
    /// Writes `instance` (atomically).
    static void Save(orbisk::DataFolder& folder);

    bool operator==(const SaveLoadSystem&) const = default;
};

/// How "/TavelCore.dat" holds the record (see platform/nrbf/RecordCodec.h).
struct SaveLoadSystemCodec {
    using Record = SaveLoadSystem;
    static constexpr std::string_view kName = "SaveLoadSystem";
    static constexpr std::string_view kLibrary = Tavel::Cref::kSaveLibraryName;

    static std::span<const orbisk::nrbf::ClassLayout> Roots();
    static void WriteMembers(orbisk::nrbf::Writer&, const SaveLoadSystem&) {}
    static tl::expected<SaveLoadSystem, std::string> ReadMembers(const orbisk::nrbf::ObjectGraph&,
                                                                 const orbisk::nrbf::Object&, std::size_t) {
        return SaveLoadSystem{};
    }
};
