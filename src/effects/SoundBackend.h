#pragma once
// The game's sounds as the game sees them: a short list of effects, each
// played by name. Like the haptics, each run has one backend, published in
// `instance`; the game never calls it directly but goes through
// `GameSounds`, which honours the player's sound switch and keeps busy
// moments from turning into a buzz.

#include "platform/object/Object.h"

#include <array>
#include <string_view>

namespace Tavel::Cref {
class CrefBOOL;
}
namespace orbisk {
class Clock;
}

namespace Tavel::Genericsystems {

/// The effects the game plays.
enum class SoundEffect {
    /// A piece taken into the finger.
    PickUp,
    /// A piece set down in a slot.
    Place,
    /// Two pieces become one.
    Merge,
    /// A line pays.
    Payout,
    /// A slot bought.
    Purchase,
    /// A move the game does not take (a drop on a full line, a press without the money).
    Refusal,
    /// An upgrade card bought.
    CardPress,
    /// A board complete: the fanfare under the coin shower.
    LevelComplete,
    /// On to the next board.
    NextLevel,
    /// The earnings of the time away taken from their panel into the money.
    Collect,
};

/// How many effects there are.
inline constexpr int kSoundEffectCount = 10;

/// The effect's name in state dumps: "pickUp", "place", "merge", "payout", "purchase", "refusal",
/// "cardPress", "levelComplete", "nextLevel", "collect".
std::string_view SoundEffectName(SoundEffect effect);

/// Where sound requests end up on this device.
class SoundBackend : public orbisk::Object {
public:
    /// The backend of this run; empty when there is none (every request then does nothing).
    static inline orbisk::Ref<SoundBackend> instance;

    /// The player's sound switch: false silences every new sound. Without one, sound is on.
    Tavel::Cref::CrefBOOL* soundEnabled = nullptr;
    /// The game's clock, for spacing out repeated effects; without one every request is in time.
    const orbisk::Clock* clock = nullptr;

    /// True unless the player switched sound off.
    bool Enabled() const;
    /// Game time in seconds (0 without a clock).
    double Now() const;

    /// Plays `effect` at `gain` (0 to 1) and `pitch` (1 as made).
    virtual void Play(SoundEffect effect, float gain, float pitch) = 0;

    /// When `effect` last played, in game seconds; negative before its first time.
    double LastPlayed(SoundEffect effect) const { return last_[Index(effect)]; }
    /// How often `effect` has played.
    int Plays(SoundEffect effect) const { return plays_[Index(effect)]; }
    /// Notes that `effect` plays now (GameSounds calls this for every sound it lets through).
    void NotePlayed(SoundEffect effect, double now) {
        last_[Index(effect)] = now;
        ++plays_[Index(effect)];
    }

protected:
    static std::size_t Index(SoundEffect effect) { return static_cast<std::size_t>(effect); }

private:
    std::array<double, kSoundEffectCount> last_ = Never();
    std::array<int, kSoundEffectCount> plays_{};

    static constexpr std::array<double, kSoundEffectCount> Never() {
        std::array<double, kSoundEffectCount> a{};
        for (double& t : a) t = -1e9;
        return a;
    }
};

} // namespace Tavel::Genericsystems
