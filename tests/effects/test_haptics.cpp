/*
 * Checks the static Heptic calls against a recorder that stands in for the phone's vibration. Each
 * call goes through HapticBackend::instance to the recorder, and a continuous vibration also puts
 * a host object into the scene it is given. Both that backend reference and Heptic::_instance are
 * static, so they are shared by all the tests in the program.
 */
#include "cref/Crefs.h"
#include "effects/HapticRecorder.h"
#include "effects/Heptic.h"
#include "platform/engine/Engine.h"

#include <gtest/gtest.h>

namespace orbisk::testing {
namespace {

using Tavel::Genericsystems::HapticBackend;
using Tavel::Genericsystems::HapticPreset;
using Tavel::Genericsystems::HapticRecorder;
using Tavel::Genericsystems::Heptic;

// A run with a recorder as its haptic backend (the reference reads empty once the recorder goes).
struct HapticRun {
    HapticRun() { HapticBackend::instance = recorder; }
    SceneObject* Host() { return engine.GetScene().Find("Heptic"); }

    // Members are destroyed in reverse order, so the recorder goes before the engine and the
    // backend reference is already empty while the scene is torn down.
    Engine engine;
    HapticRecorder recorder;
};

TEST(Heptic, PresetsPlayWithoutAHost) {
    HapticRun run;
    // A preset call gets no scene, and it must leave neither a host object nor an instance behind.
    Heptic::PlayHeptic(HapticPreset::SoftImpact);
    Heptic::PlayHeptic(HapticPreset::MediumImpact);
    EXPECT_EQ(run.recorder.presetCount, 2);
    EXPECT_EQ(run.recorder.lastPreset, HapticPreset::MediumImpact);
    EXPECT_EQ(run.Host(), nullptr);
    EXPECT_FALSE(Heptic::_instance);
}

TEST(Heptic, ContinuousStartsOnceThenUpdatesInPlace) {
    HapticRun run;
    Heptic::PlayContunious(run.engine.GetScene(), 0.5f, 0.2f);
    // The first vibration is still running, so this request only replaces 0.5 and 0.2 by 0.8 and
    // 0.6: one start and one update in all.
    Heptic::PlayContunious(run.engine.GetScene(), 0.8f, 0.6f);
    EXPECT_EQ(run.recorder.continuousStarts, 1);
    EXPECT_EQ(run.recorder.continuousUpdates, 1);
    EXPECT_EQ(run.recorder.intensity, 0.8f);
    EXPECT_EQ(run.recorder.sharpness, 0.6f);
    EXPECT_EQ(run.recorder.duration, Heptic::kContinuousDuration);
    ASSERT_NE(run.Host(), nullptr);
    EXPECT_TRUE(run.Host()->KeepAcrossLoads());
    EXPECT_EQ(run.Host()->GetComponent<Heptic>(), Heptic::_instance.Get());
    EXPECT_TRUE(Heptic::ContuniousIsActive());

    Heptic::StopContunious();
    EXPECT_FALSE(Heptic::ContuniousIsActive());
    EXPECT_FALSE(run.recorder.continuousRunning);
    Heptic::PlayContunious(run.engine.GetScene(), 0.3f, 0.3f);
    EXPECT_EQ(run.recorder.continuousStarts, 2) << "after a stop the next request starts afresh";
    std::vector<Heptic*> hosts;
    // A stop ends the vibration but keeps the host, so the second start must not add another.
    run.engine.GetScene().FindComponents(hosts);
    EXPECT_EQ(hosts.size(), 1u) << "one host for the whole run";
}

TEST(Heptic, StopAndUpdateWhileIdle) {
    HapticRun run;
    Heptic::StopContunious();
    EXPECT_EQ(run.recorder.continuousStops, 1) << "the stop is passed on";
    EXPECT_EQ(run.Host(), nullptr);
    Heptic::ContuniousUpdate(0.5f, 0.5f);
    // Neither count can be negative, so a sum of 0 proves both are 0.
    EXPECT_EQ(run.recorder.continuousStarts + run.recorder.continuousUpdates, 0)
        << "a change with nothing running must not start a vibration nobody will stop";
}

TEST(Heptic, SwitchedOffPlaysNothingButStillStops) {
    HapticRun run;
    Tavel::Cref::CrefBOOL on;
    on.SetValue(true);
    // The recorder keeps a pointer to the switch, so each later SetValue takes effect on the next
    // call.
    run.recorder.hapticsEnabled = &on;
    Heptic::PlayContunious(run.engine.GetScene(), 0.5f, 0.5f);
    on.SetValue(false);
    Heptic::PlayHeptic(HapticPreset::SoftImpact);
    Heptic::PlayContunious(run.engine.GetScene(), 0.9f, 0.9f);
    EXPECT_EQ(run.recorder.presetCount, 0);
    // The vibration is still running here, so with the switch on the second request would have
    // counted as an update.
    EXPECT_EQ(run.recorder.continuousUpdates, 0);
    Heptic::StopContunious();
    EXPECT_FALSE(run.recorder.continuousRunning)
        << "a vibration started before the switch can still be ended";

    // A fresh scene cannot hold the host made above, so a null Find means none was made here.
    Engine other;
    Heptic::PlayContunious(other.GetScene(), 0.5f, 0.5f);
    EXPECT_EQ(other.GetScene().Find("Heptic"), nullptr) << "a silenced phone makes no host";
}

TEST(Heptic, WithoutABackendNothingHappens) {
    Engine engine;
    // The reference outlives each test, so it is cleared here and not assumed to be empty.
    HapticBackend::instance = nullptr;
    Heptic::PlayHeptic(HapticPreset::SoftImpact);
    Heptic::PlayContunious(engine.GetScene(), 0.5f, 0.5f);
    Heptic::StopContunious();
    EXPECT_EQ(engine.GetScene().Find("Heptic"), nullptr);
}

TEST(Heptic, AHostThatGoesStopsItsVibration) {
    HapticRun run;
    Heptic::PlayContunious(run.engine.GetScene(), 0.5f, 0.5f);
    // Nobody calls StopContunious here: removing the host alone has to end the vibration, for the
    // recorder and for the static query.
    run.engine.GetScene().Destroy(*run.Host());
    EXPECT_FALSE(run.recorder.continuousRunning);
    EXPECT_FALSE(Heptic::ContuniousIsActive());
}

} // namespace
} // namespace orbisk::testing
