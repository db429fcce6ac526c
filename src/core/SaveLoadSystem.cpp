#include "core/SaveLoadSystem.h"

#include "platform/nrbf/RecordCodec.h"
#include "platform/storage/RecordFile.h"

namespace {

constexpr orbisk::nrbf::ClassLayout kLayout{"SaveLoadSystem", Tavel::Cref::kSaveLibrarySimpleName, {}};

} // namespace

std::span<const orbisk::nrbf::ClassLayout> SaveLoadSystemCodec::Roots() { return {&kLayout, 1}; }

static_assert(orbisk::nrbf::RecordCodec<SaveLoadSystemCodec>);

void SaveLoadSystem::Load(orbisk::DataFolder& folder) {
    // Start-up must go on: a bad file is kept aside for the player and a new record begins.
    instance = std::make_unique<SaveLoadSystem>(
        orbisk::ReadOrStartRecordFile<SaveLoadSystemCodec>(folder, kFileName, "started a new one"));
}

void SaveLoadSystem::Save(orbisk::DataFolder& folder) {
    if (!instance) return;
    orbisk::WriteRecordFile<SaveLoadSystemCodec>(folder, kFileName, *instance);
}
