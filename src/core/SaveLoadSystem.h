#pragma once
// The legacy whole-game record in "/TavelCore.dat". It has no content; the
// game still writes and reads it at start-up, so its bytes stay what they were.

#include <tl/expected.hpp>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace orbisk {
class DataFolder;
}

namespace orbisk::nrbf {
class ObjectGraph;
class Schema;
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

/// The bytes of "/TavelCore.dat" holding `record`.
std::vector<std::uint8_t> EncodeSaveLoadSystem(const SaveLoadSystem& record);
/// The record in a "/TavelCore.dat" file.
tl::expected<SaveLoadSystem, std::string> DecodeSaveLoadSystem(std::span<const std::uint8_t> bytes);

/// Adds the SaveLoadSystem class to a reader's whitelist.
void AddSaveLoadSystemClasses(orbisk::nrbf::Schema& schema);
/// The record at the root of an already-read stream.
tl::expected<SaveLoadSystem, std::string> SaveLoadSystemFromGraph(const orbisk::nrbf::ObjectGraph& graph);
