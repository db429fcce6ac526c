#pragma once
// Keeps the lifetime figures of the lasting record up to date while the game
// scene plays: the seconds played and the merges made. A merge is rare next
// to a frame, so the record is saved at the end of the frame of every merge;
// the time played is saved every few seconds with it, so a run that is
// killed loses at most those few seconds of the count, never a merge.

#include "platform/nrbf/NrbfWriter.h"
#include "platform/object/Object.h"
#include "platform/scene/Component.h"

class LastingLayer;
class MergeHandler;

/// Counts time played and merges into the lasting record and saves them.
class PlayRecord : public orbisk::Component {
public:
    /// Seconds of play between two saves of the count when nothing else saves it.
    static constexpr double kSaveEverySeconds = 5.0;

    /// The lasting record the figures go into (the game's, for the run).
    LastingLayer* lasting = nullptr;

    void OnCreate() override;
    void OnUpdate() override;
    /// Counts one merge and saves the record at the end of the frame (the merge handler's listener).
    void CountMerge();

private:
    void SaveSoon();
    void WriteSave();

    // The merge handler listened to: each level has its own, found when the level appears.
    orbisk::Ref<MergeHandler> heard_;
    double sinceSave_ = 0;
    orbisk::nrbf::Writer writer_;
};
