/*
 * Adds the frame time and the merges to the lasting record. Both paths end in SaveSoon, which only
 * queues WriteSave for the end of the frame, so the file is written after the counting, through
 * one reused writer.
 */
#include "core/PlayRecord.h"

#include "core/LastingLayer.h"
#include "numbers/MergeHandler.h"
#include "platform/engine/Engine.h"
#include "platform/storage/DataFolder.h"

namespace {
// Room for the record's bytes (a header, one class and eight values), so its saves do not grow it.
constexpr std::size_t kRecordRoom = 512;
} // namespace

void PlayRecord::OnCreate() { writer_.Reserve(kRecordRoom); }

void PlayRecord::OnUpdate() {
    if (!lasting) return;
    MergeHandler* merges = MergeHandler::instance.Get();
    // The comparison with the handler already heard keeps the callback from being added again
    // every frame.
    if (merges && merges != heard_.Get()) {
        merges->onMerged.Add(orbisk::Callback::Of<&PlayRecord::CountMerge>(*this));
        heard_ = merges;
    }
    const double dt = GetEngine().GetClock().DeltaTime();
    lasting->AddPlayTime(dt);
    sinceSave_ += dt;
    if (sinceSave_ >= kSaveEverySeconds) SaveSoon();
}

void PlayRecord::CountMerge() {
    if (!lasting) return;
    lasting->CountMerge();
    SaveSoon();
}

void PlayRecord::SaveSoon() {
    // Zeroed here rather than in OnUpdate, so a merge's save restarts the five seconds too.
    sinceSave_ = 0;
    if (orbisk::DataFolder* folder = GetEngine().GetDataFolder())
        folder->FrameEndSaves().Add(orbisk::Callback::Of<&PlayRecord::WriteSave>(*this));
}

void PlayRecord::WriteSave() {
    if (orbisk::DataFolder* folder = GetEngine().GetDataFolder(); folder && lasting)
        lasting->Save(*folder, writer_);
}
