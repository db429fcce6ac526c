/*
 * Checks the game's sound effects from the clip that is made to the call that reaches a device.
 * GameSounds::Play goes to the published SoundBackend; here that is a SoundRecorder, which notes
 * the effect and passes it to its output device if it has one. SoundRun sets up such a recorder on
 * its own clock, and ListeningDevice stands at the far end and keeps each play's id, gain and
 * pitch. Tests that look at the device call LoadInto first, which adds the clips and fills the
 * recorder's table of ids, and then set the output.
 */
#include "cref/Crefs.h"
#include "effects/GameSounds.h"
#include "effects/SoundRecorder.h"
#include "platform/audio/AudioDevice.h"
#include "platform/time/Clock.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace orbisk::testing {
namespace {

using Tavel::Genericsystems::GameSounds;
using Tavel::Genericsystems::kSoundEffectCount;
using Tavel::Genericsystems::SoundBackend;
using Tavel::Genericsystems::SoundEffect;
using Tavel::Genericsystems::SoundEffectName;
using Tavel::Genericsystems::SoundRecorder;

// A run's sound backend on a clock of its own, published for the run.
struct SoundRun {
    // The clock is handed over before the recorder is published, so the first sound played already
    // has a time to be measured by. It moves only through Wait.
    SoundRun() {
        recorder.clock = &clock;
        SoundBackend::instance = recorder;
    }
    void Wait(float seconds) {
        // The small slack absorbs rounding in the summed steps. Wait(kStep) runs exactly one
        // frame, where a sum falling just short could otherwise add another.
        for (float t = 0; t < seconds - 1e-4f; t += kStep) clock.BeginFrame(kStep);
    }
    static constexpr float kStep = 1.0f / 60;

    Clock clock;
    SoundRecorder recorder;
};

// A device that remembers what it played.
struct ListeningDevice : AudioDevice {
    // Ids count up from 0 in the order clips are added, so no two clips share one, and the counter
    // doubles as the number of clips loaded.
    SoundId Add(const AudioClip&) override { return added++; }
    bool Start() override { return true; }
    bool Started() const override { return true; }
    void Play(SoundId id, float gain, float pitch) override { played.push_back({id, gain, pitch}); }
    struct Played {
        SoundId id;
        float gain, pitch;
    };
    SoundId added = 0;
    std::vector<Played> played;
};

TEST(GameSounds, EveryEffectIsAShortSoundWithANameOfItsOwn) {
    // A set drops duplicates, so its size equals the number of effects only if no two share a
    // name. It stores views, so the names themselves must outlive it.
    std::set<std::string_view> names;
    // Walks the effects by number, which relies on them running from 0 to kSoundEffectCount - 1
    // without gaps.
    for (int i = 0; i < kSoundEffectCount; ++i) {
        const auto effect = static_cast<SoundEffect>(i);
        const AudioClip clip = GameSounds::Make(effect);
        EXPECT_GT(clip.Seconds(), 0.01) << SoundEffectName(effect);
        // Effects of play are short; the fanfare of a completed board is a rare moment of its own.
        const double longest = effect == SoundEffect::LevelComplete ? 1.5 : 0.5;
        EXPECT_LT(clip.Seconds(), longest) << SoundEffectName(effect) << ": effects are short";
        names.insert(SoundEffectName(effect));
    }
    EXPECT_EQ(names.size(), static_cast<std::size_t>(kSoundEffectCount));
}

TEST(GameSounds, EachEffectPlaysItsOwnClipOnTheDevice) {
    SoundRun run;
    ListeningDevice device;
    GameSounds::LoadInto(device, run.recorder);
    // Loading the clips does not connect the device; without an output the recorder would have
    // nothing to pass the plays on to.
    run.recorder.output = &device;
    EXPECT_EQ(device.added, kSoundEffectCount);
    GameSounds::Play(SoundEffect::Merge);
    GameSounds::Play(SoundEffect::Refusal);
    ASSERT_EQ(device.played.size(), 2u);
    // Compared through the recorder's table rather than with a fixed number, so the order in which
    // clips are loaded is free to change.
    EXPECT_EQ(device.played[0].id, run.recorder.clips[static_cast<std::size_t>(SoundEffect::Merge)]);
    EXPECT_EQ(device.played[1].id, run.recorder.clips[static_cast<std::size_t>(SoundEffect::Refusal)]);
    EXPECT_NE(device.played[0].id, device.played[1].id);
    EXPECT_EQ(run.recorder.count, 2);
    EXPECT_EQ(run.recorder.last, SoundEffect::Refusal);
}

// A merge rings higher the higher the piece it made, by scale steps, and stops climbing past the top.
TEST(GameSounds, AMergeRingsHigherWithTheLevelItMakes) {
    EXPECT_FLOAT_EQ(GameSounds::MergePitch(1), 1.0f) << "the first merge plays as made";
    // Each of the seven steps from level 1 to 8 must be strictly higher; from 8 on the pitch stays
    // at 2, twice the frequency.
    for (int level = 1; level < 8; ++level)
        EXPECT_GT(GameSounds::MergePitch(level + 1), GameSounds::MergePitch(level)) << level;
    EXPECT_FLOAT_EQ(GameSounds::MergePitch(8), 2.0f) << "an octave up";
    EXPECT_FLOAT_EQ(GameSounds::MergePitch(12), 2.0f) << "and no higher";
    // A level below the first is treated like the first, so the pitch never drops under the clip
    // as made.
    EXPECT_FLOAT_EQ(GameSounds::MergePitch(-1), 1.0f);
    SoundRun run;
    ListeningDevice device;
    GameSounds::LoadInto(device, run.recorder);
    run.recorder.output = &device;
    // Also shows that a merge with a level uses the same clip as a plain one; only the pitch
    // differs.
    GameSounds::PlayMerge(4);
    ASSERT_EQ(device.played.size(), 1u);
    EXPECT_EQ(device.played[0].id, run.recorder.clips[static_cast<std::size_t>(SoundEffect::Merge)]);
    EXPECT_FLOAT_EQ(run.recorder.lastPitch, GameSounds::MergePitch(4));
}

TEST(GameSounds, SwitchedOffNothingPlaysAndSwitchedOnAgainItDoes) {
    SoundRun run;
    Tavel::Cref::CrefBOOL on;
    on.SetValue(false);
    // The recorder keeps a pointer to the setting, so the later change to true takes effect
    // without wiring it again, and the setting has to outlive the plays.
    run.recorder.soundEnabled = &on;
    for (int i = 0; i < kSoundEffectCount; ++i) GameSounds::Play(static_cast<SoundEffect>(i));
    EXPECT_EQ(run.recorder.count, 0);
    // A muted effect is not merely silent: it is not recorded either.
    EXPECT_FALSE(run.recorder.last.has_value());
    on.SetValue(true);
    GameSounds::Play(SoundEffect::Place);
    EXPECT_EQ(run.recorder.count, 1);
}

TEST(GameSounds, ABusyBoardPaysInAFewCoinSoundsASecondThatStepThroughAChord) {
    SoundRun run;
    ListeningDevice device;
    GameSounds::LoadInto(device, run.recorder);
    run.recorder.output = &device;
    // Five lines paying every frame for two seconds.
    for (int frame = 0; frame < 120; ++frame) {
        for (int line = 0; line < 5; ++line) GameSounds::Play(SoundEffect::Payout);
        run.Wait(SoundRun::kStep);
    }
    const int plays = run.recorder.count;
    EXPECT_GE(plays, 2 * 4);
    // One play for each gap that fits into the two seconds, plus the one at the very start. With a
    // gap of 0.1 s, for example, that would be 20 + 1.
    EXPECT_LE(plays, static_cast<int>(2 / GameSounds::MinimumGap(SoundEffect::Payout)) + 1);
    // Pitches are compared exactly, so three different values mean three real steps of the chord.
    std::set<float> pitches;
    for (const auto& p : device.played) pitches.insert(p.pitch);
    EXPECT_GE(pitches.size(), 3u) << "a run of payouts is a little tune, not one note";

    // The spacing is per effect: a merge in the middle of it all is heard at once.
    GameSounds::Play(SoundEffect::Payout);
    GameSounds::Play(SoundEffect::Merge);
    EXPECT_EQ(run.recorder.last, SoundEffect::Merge);
}

TEST(GameSounds, WithoutABackendNothingHappens) {
    SoundRun run;
    // Taken away after SoundRun has published it, so a count of 0 shows that Play looks up the
    // backend at each call.
    SoundBackend::instance = nullptr;
    GameSounds::Play(SoundEffect::Purchase);
    EXPECT_EQ(run.recorder.count, 0);
}

TEST(SoundRecorder, KeepsTheLatestEffectsInOrder) {
    // This recorder has neither clock nor output, and still every play counts, even the same
    // effect again with no time in between.
    SoundRecorder recorder;
    for (int i = 0; i < SoundRecorder::kRecent + 3; ++i)
        recorder.Play(i % 2 == 0 ? SoundEffect::Place : SoundEffect::PickUp, 1, 1);
    const auto recent = recorder.Recent();
    ASSERT_EQ(recent.size(), static_cast<std::size_t>(SoundRecorder::kRecent));
    EXPECT_EQ(recent.back(), SoundEffect::Place) << "the last of 11 is the 11th, a place";
    // Of the plays numbered 0 to 10 the last eight are kept, 3 to 10. Number 3 is odd, hence a
    // pick-up.
    EXPECT_EQ(recent.front(), SoundEffect::PickUp);
    EXPECT_EQ(recorder.count, SoundRecorder::kRecent + 3);
}

} // namespace
} // namespace orbisk::testing
