#pragma once
// The game's way to vibrate the phone. One-shot taps are plain static calls
// (a bought card plays the soft one). The continuous buzz is a state that
// must be started, changed and stopped, so its state lives on a hidden
// "Heptic" object that the first continuous request creates and that stays
// for the rest of the run. Every request goes to the run's HapticBackend;
// with the player's vibration switched off, nothing new is played, while a
// stop always goes through so a buzz can never be left running.

#include "effects/HapticBackend.h"
#include "platform/object/Object.h"
#include "platform/scene/Component.h"

namespace orbisk {
class Scene;
}

namespace Tavel::Genericsystems {

/// Facade over the haptic backend; the component hosts the continuous vibration.
class Heptic : public orbisk::Component {
public:
    /// The kinds of haptic request (kept for tools that log them; no call here takes one).
    enum class MessageType { Single = 0, StartContunios = 1, ContuniosUpdate = 2, StopContunios = 3 };

    /// How long a continuous vibration is asked to last: long enough to mean "until stopped".
    static constexpr float kContinuousDuration = 5000.0f;

    /// The hosting component, or empty before the first continuous request.
    static inline orbisk::Ref<Heptic> _instance;

    /// The host, created in `scene` (named "Heptic", kept across loads) when there is none yet.
    static Heptic& Instance(orbisk::Scene& scene);
    /// Makes `host` the hosting component.
    static void SetInstance(Heptic* host) { _instance = host; }
    /// True while a continuous vibration was started and not stopped.
    static bool ContuniousIsActive() { return _instance && _instance->_contuniousIsActive; }

    /// Plays a one-shot preset; never creates the host.
    static void PlayHeptic(HapticPreset preset);
    /// Starts the continuous vibration, or changes it when one runs.
    static void PlayContunious(orbisk::Scene& scene, float intensity, float sharpness);
    /// Starts the continuous vibration on this host.
    void PlayContuniousHeptics(float intensity, float sharpness);
    /// Changes the intensity and sharpness of the running continuous vibration; nothing when none runs.
    static void ContuniousUpdate(float intensity, float sharpness);
    /// Stops the continuous vibration (also when none runs).
    static void StopContunious();

    /// A host that goes away takes its vibration with it.
    void OnDestroy() override;

private:
    bool _contuniousIsActive = false;
};

} // namespace Tavel::Genericsystems
