/*
 * Names effects for state dumps and answers the two questions GameSounds asks before letting a
 * sound through: is sound on, and what time is it.
 */
#include "effects/SoundBackend.h"

#include "cref/Crefs.h"
#include "platform/time/Clock.h"

namespace Tavel::Genericsystems {

std::string_view SoundEffectName(SoundEffect effect) {
    switch (effect) {
    case SoundEffect::PickUp:
        return "pickUp";
    case SoundEffect::Place:
        return "place";
    case SoundEffect::Merge:
        return "merge";
    case SoundEffect::Payout:
        return "payout";
    case SoundEffect::Purchase:
        return "purchase";
    case SoundEffect::Refusal:
        return "refusal";
    case SoundEffect::CardPress:
        return "cardPress";
    case SoundEffect::LevelComplete:
        return "levelComplete";
    case SoundEffect::NextLevel:
        return "nextLevel";
    case SoundEffect::Collect:
        return "collect";
    }
    // Reached only by a value outside the enumeration, since each listed effect returns above.
    return "unknown";
}

// The switch is read on every call, so a change counts from the next request.
bool SoundBackend::Enabled() const { return !soundEnabled || soundEnabled->Value(); }

double SoundBackend::Now() const { return clock ? clock->Time() : 0.0; }

} // namespace Tavel::Genericsystems
