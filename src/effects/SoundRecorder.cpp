/*
 * Keeps the latest effects in a ring whose write slot follows from the running count.
 */
#include "effects/SoundRecorder.h"

namespace Tavel::Genericsystems {

void SoundRecorder::Play(SoundEffect effect, float gain, float pitch) {
    recent_[static_cast<std::size_t>(count % kRecent)] = effect;
    ++count;
    last = effect;
    lastPitch = pitch;
    if (output) output->Play(clips[Index(effect)], gain, pitch);
}

std::vector<SoundEffect> SoundRecorder::Recent() const {
    std::vector<SoundEffect> list;
    const int kept = count < kRecent ? count : kRecent;
    // After 10 plays, i runs from 2 to 9, reading slots 2 to 7, then 0 and 1.
    for (int i = count - kept; i < count; ++i) list.push_back(recent_[static_cast<std::size_t>(i % kRecent)]);
    return list;
}

} // namespace Tavel::Genericsystems
