#include "core/SaveLoadSystem.h"

#include "cref/CrefSaveReference.h"
#include "platform/nrbf/NrbfReader.h"
#include "platform/nrbf/NrbfWriter.h"
#include "platform/storage/DataFolder.h"

namespace {

constexpr orbisk::nrbf::ClassLayout kLayout{"SaveLoadSystem", Tavel::Cref::kSaveLibrarySimpleName, {}};

} // namespace

std::vector<std::uint8_t> EncodeSaveLoadSystem(const SaveLoadSystem&) {
    orbisk::nrbf::Writer out;
    const std::int32_t root = out.NewId();
    out.Header(root);
    out.Library(Tavel::Cref::kSaveLibraryName);
    out.ClassWithMembersAndTypes(root, kLayout);
    out.MessageEnd();
    return out.Take();
}

tl::expected<SaveLoadSystem, std::string> DecodeSaveLoadSystem(std::span<const std::uint8_t> bytes) {
    orbisk::nrbf::Schema schema;
    AddSaveLoadSystemClasses(schema);
    auto graph = orbisk::nrbf::ReadStream(bytes, schema);
    if (!graph) return tl::make_unexpected(std::move(graph.error()));
    return SaveLoadSystemFromGraph(*graph);
}

void AddSaveLoadSystemClasses(orbisk::nrbf::Schema& schema) { schema.Add(kLayout); }

tl::expected<SaveLoadSystem, std::string> SaveLoadSystemFromGraph(const orbisk::nrbf::ObjectGraph& graph) {
    const orbisk::nrbf::Object* root = graph.Root();
    if (root == nullptr || root->layout != &kLayout) {
        return tl::make_unexpected(std::string("the stream's root is not a SaveLoadSystem record"));
    }
    return SaveLoadSystem{};
}

void SaveLoadSystem::Load(orbisk::DataFolder& folder) {
    if (folder.FileExists(kFileName)) {
        auto bytes = folder.Read(kFileName);
        auto record = bytes ? DecodeSaveLoadSystem(*bytes) : tl::expected<SaveLoadSystem, std::string>(
                                                                 tl::unexpect, bytes.error());
        if (record) {
            instance = std::make_unique<SaveLoadSystem>(*record);
            return;
        }
        // Start-up must go on: keep the bad file for the player, begin a new record.
        auto moved = folder.MoveAside(kFileName);
        folder.Report(kFileName, "damaged save (" + record.error() + "); started a new one; the old file " +
                                     (moved ? "is now " + *moved : "could not be moved aside: " + moved.error()));
    }
    instance = std::make_unique<SaveLoadSystem>();
    Save(folder);
}

void SaveLoadSystem::Save(orbisk::DataFolder& folder) {
    if (!instance) return;
    folder.Write(kFileName, EncodeSaveLoadSystem(*instance));
}
