/*
 * Checks synthesized clips by measuring their samples, then checks when the engine starts its
 * sound output. Peak stands for loudness and Crossings for pitch, so no stored recordings are
 * needed. The engine test plugs in CountingDevice, which makes no sound, and feeds pointer events
 * between frames. Where ORBISK_HAS_SOUND is defined, a last test calls the OpenAL device before
 * and after its start.
 */
#include "platform/audio/AudioDevice.h"
#include "platform/audio/Synth.h"
#include "platform/engine/Engine.h"

#ifdef ORBISK_HAS_SOUND
#include "platform/audio/OpenAlDevice.h"
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace orbisk {
namespace {

constexpr int kRate = 8000;

// Works in int because -32768 has no positive counterpart in 16 bits; an empty clip gives 0.
int Peak(const AudioClip& clip) {
    int peak = 0;
    for (std::int16_t s : clip.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

// Sign changes of the samples from `first` on: twice the cycles of a plain tone.
int Crossings(const AudioClip& clip, std::size_t first, std::size_t last) {
    int n = 0;
    // Reads from `first` up to but not including `last`, which must not exceed the clip's size.
    // Zero counts as positive, so a tone that touches zero from above adds nothing.
    for (std::size_t i = first + 1; i < last; ++i)
        if ((clip.samples[i - 1] < 0) != (clip.samples[i] < 0)) ++n;
    return n;
}

TEST(Synth, AClipRunsToTheEndOfItsLatestLayerAndIsSilentBeforeALayerStarts) {
    const ToneLayer layers[] = {{Waveform::Sine, 0.25f, 0.5f, 440, 440, 0.5f, 0.004f, 1}};
    const AudioClip clip = Synthesize(layers, kRate);
    EXPECT_EQ(clip.sampleRate, kRate);
    // The layer starts at 0.25 s and lasts 0.5 s: 0.75 * 8000 gives 6000 samples, of which the
    // first 2000 are silent.
    EXPECT_EQ(clip.samples.size(), static_cast<std::size_t>(0.75 * kRate));
    for (std::size_t i = 0; i < static_cast<std::size_t>(0.25 * kRate); ++i)
        ASSERT_EQ(clip.samples[i], 0) << i;
    EXPECT_EQ(clip.samples.back(), 0) << "the envelope closes, so a clip never ends on a click";
    EXPECT_TRUE(Synthesize({}, kRate).samples.empty());
}

TEST(Synth, APlainToneHasItsPitchAndAGlideEndsHigher) {
    const ToneLayer steady[] = {{Waveform::Sine, 0, 1.0f, 200, 200, 0.5f, 0.004f, 0}};
    const AudioClip a = Synthesize(steady, kRate);
    // 200 cycles in one second cross zero twice each, hence about 400.
    EXPECT_NEAR(Crossings(a, 0, a.samples.size()), 400, 4);
    const ToneLayer glide[] = {{Waveform::Triangle, 0, 1.0f, 100, 400, 0.5f, 0.004f, 0}};
    const AudioClip b = Synthesize(glide, kRate);
    const std::size_t quarter = b.samples.size() / 4;
    // A steady tone would give about equal counts in both quarters, so more than double shows the
    // pitch climbing.
    EXPECT_GT(Crossings(b, 3 * quarter, 4 * quarter), 2 * Crossings(b, 0, quarter));
}

TEST(Synth, QuietMixesKeepTheirLevelAndLoudOnesStayInsideFullScale) {
    struct Case {
        const char* what;
        Waveform wave;
        float gain;
        int layers;
        int lowest, highest;
    };
    // Full scale is 32767; a loud mix is brought down to 90 % of it.
    const Case cases[] = {
        {"a quiet tone", Waveform::Sine, 0.25f, 1, 8000, 8200},
        {"a full tone", Waveform::Sine, 1.0f, 1, 29400, 29500},
        {"four loud buzzes on top of each other", Waveform::Square, 1.0f, 4, 29400, 29500},
    };
    for (const Case& c : cases) {
        std::vector<ToneLayer> layers(static_cast<std::size_t>(c.layers),
                                      ToneLayer{c.wave, 0, 0.2f, 300, 300, c.gain, 0.004f, 0});
        // The layers are identical, so their peaks add up. A gain of 0.25 gives about 8192 and
        // keeps its level, while both loud rows end near 0.9 * 32767, about 29490. The lower bound
        // catches a mix turned down too far.
        const int peak = Peak(Synthesize(layers, kRate));
        EXPECT_GE(peak, c.lowest) << c.what;
        EXPECT_LE(peak, c.highest) << c.what;
    }
}

TEST(Synth, NoiseIsTheSameEveryTime) {
    const ToneLayer noise[] = {{Waveform::Noise, 0, 0.05f, 1, 1, 0.5f, 0.001f, 20}};
    EXPECT_EQ(Synthesize(noise, kRate).samples, Synthesize(noise, kRate).samples);
    // Two silent clips would also be equal, so the noise must have some level too.
    EXPECT_GT(Peak(Synthesize(noise, kRate)), 1000);
}

// A device that counts what it is asked.
struct CountingDevice : AudioDevice {
    SoundId Add(const AudioClip&) override { return clips++; }
    bool Start() override {
        ++starts;
        started = true;
        return true;
    }
    bool Started() const override { return started; }
    void Play(SoundId, float, float) override { ++plays; }
    int clips = 0, starts = 0, plays = 0;
    bool started = false;
};

TEST(EngineAudio, TheOutputStartsAtTheFirstPressAndOnlyThen) {
    Engine engine;
    CountingDevice device;
    engine.SetAudio(&device);
    engine.Frame(1.0f / 60);
    engine.GetInput().OnPointerMove({10, 10});
    engine.Frame(1.0f / 60);
    EXPECT_EQ(device.starts, 0) << "no gesture yet";
    engine.GetInput().OnPointerDown({10, 10});
    engine.Frame(1.0f / 60);
    EXPECT_EQ(device.starts, 1);
    engine.GetInput().OnPointerUp({10, 10});
    engine.GetInput().OnPointerDown({10, 10});
    engine.Frame(1.0f / 60);
    EXPECT_EQ(device.starts, 1) << "started once";
}

#ifdef ORBISK_HAS_SOUND
// Test machines may have no sound card: whatever Start finds, nothing may fail or crash.
TEST(OpenAlDevice, PlaysWhereThereIsOutputAndIsHarmlessWhereThereIsNone) {
    OpenAlDevice device;
    const ToneLayer blip[] = {{Waveform::Sine, 0, 0.02f, 880, 880, 0.1f, 0.002f, 10}};
    const SoundId id = device.Add(Synthesize(blip));
    EXPECT_EQ(id, 0);
    device.Play(id, 0.1f, 1.0f); // before the start: nothing
    EXPECT_FALSE(device.Started());
    EXPECT_FALSE(device.Silent()) << "not before it was tried";
    // Either result passes; the checks below only require Started, Silent and a second Start to
    // agree with it.
    const bool playing = device.Start();
    EXPECT_EQ(device.Started(), playing);
    EXPECT_EQ(device.Silent(), !playing);
    EXPECT_EQ(device.Start(), playing) << "tried once";
    for (int i = 0; i < OpenAlDevice::kSources + 2; ++i) device.Play(id, 0.0f, 1.0f); // more than the pool
    // Only id 0 was handed out, so neither of these ids names a clip.
    device.Play(-1, 1, 1);
    device.Play(7, 1, 1);
    device.Resume();
}
#endif

} // namespace
} // namespace orbisk
