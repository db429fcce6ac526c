#include "effects/Heptic.h"

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace Tavel::Genericsystems {

namespace {

// The backend when the player wants vibration; null when there is nothing to play on.
HapticBackend* Playable() {
    HapticBackend* backend = HapticBackend::instance.Get();
    return backend && backend->Enabled() ? backend : nullptr;
}

} // namespace

Heptic& Heptic::Instance(orbisk::Scene& scene) {
    if (Heptic* host = _instance.Get()) return *host;
    orbisk::SceneObject& object = scene.CreateObject("Heptic");
    object.SetKeepAcrossLoads(true);
    Heptic& host = object.AddComponent<Heptic>();
    _instance = host;
    return host;
}

void Heptic::PlayHeptic(HapticPreset preset) {
    if (HapticBackend* backend = Playable()) backend->Play(preset);
}

void Heptic::PlayContunious(orbisk::Scene& scene, float intensity, float sharpness) {
    // Asked before the host is made, so a silenced phone does not grow an object for nothing.
    if (!Playable()) return;
    if (ContuniousIsActive()) {
        ContuniousUpdate(intensity, sharpness);
        return;
    }
    Instance(scene).PlayContuniousHeptics(intensity, sharpness);
}

void Heptic::PlayContuniousHeptics(float intensity, float sharpness) {
    HapticBackend* backend = Playable();
    if (!backend) return;
    _contuniousIsActive = true;
    backend->PlayContinuous(intensity, sharpness, kContinuousDuration);
}

void Heptic::ContuniousUpdate(float intensity, float sharpness) {
    // Nothing running, nothing to change (the backend would take the call for a start).
    if (!ContuniousIsActive()) return;
    // It changes the running vibration in place; the long duration keeps it "until stopped".
    if (HapticBackend* backend = Playable())
        backend->PlayContinuous(intensity, sharpness, kContinuousDuration);
}

void Heptic::StopContunious() {
    if (Heptic* host = _instance.Get()) host->_contuniousIsActive = false;
    if (HapticBackend* backend = HapticBackend::instance.Get()) backend->StopContinuous();
}

void Heptic::OnDestroy() {
    if (!_contuniousIsActive) return;
    _contuniousIsActive = false;
    if (HapticBackend* backend = HapticBackend::instance.Get()) backend->StopContinuous();
}

} // namespace Tavel::Genericsystems
