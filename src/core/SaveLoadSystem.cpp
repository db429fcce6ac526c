#include "core/SaveLoadSystem.h"

#include "cref/CrefSaveReference.h"
#include "platform/nrbf/NrbfReader.h"
#include "platform/nrbf/NrbfWriter.h"
#include "platform/storage/SaveReading.h"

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
    // Start-up must go on: a bad file is kept aside for the player and a new record begins.
    if (auto record = orbisk::ReadSave(folder, kFileName, DecodeSaveLoadSystem, "started a new one")) {
        instance = std::make_unique<SaveLoadSystem>(*record);
        return;
    }
    instance = std::make_unique<SaveLoadSystem>();
    Save(folder);
}

void SaveLoadSystem::Save(orbisk::DataFolder& folder) {
    if (!instance) return;
    folder.Write(kFileName, EncodeSaveLoadSystem(*instance));
}
