#include "conveyor/Conveyor.h"

#include "conveyor/ConveyorObject.h"
#include "platform/engine/Engine.h"
#include "platform/physics/RigidBody.h"

#include <algorithm>

namespace {
// A tap adds this much speed, and as much pan on both axes.
constexpr float kSpeedStep = 50.0f;
// Each slow-down call takes this much off again, per call rather than per second.
constexpr float kSlowStep = 10.0f;
// Seconds after the last tap before the belt starts slowing down.
constexpr float kSlowDelay = 0.5f;
constexpr float kMaxSpeedFactor = 3.0f;
constexpr float kMaxPanFactor = 5.0f;
// Start and end closer than this give no direction.
constexpr float kSamePlace = 1e-5f;
// The frame time the belt's push is authored for. The push is speed times a frame time; with the
// frame's own time a phone drawing at 10 frames a second would throw the objects off the belt at
// six times the speed, so the push takes this one and reads the same at any frame rate.
constexpr float kPushFrameTime = 1.0f / 60.0f;
// Room for the objects one belt carries before its list grows.
constexpr std::size_t kExpectedObjects = 64;
} // namespace

void Conveyor::OnCreate() {
    conveyorObjects.reserve(kExpectedObjects);
    direction = {};
    if (startPos && targetPos) {
        const orbisk::Vec3 along = targetPos->Position() - startPos->Position();
        if (orbisk::Length(along) > kSamePlace) direction = orbisk::Normalized(along);
    }
    defaultSpeed = speed;
}

void Conveyor::OnStart() {
    // The renderer's own material holds the resting pan; it is read, not written, until the first tap.
    if (orbisk::MeshRenderer* r = meshRenderer.Get()) {
        const orbisk::Material::Vector pan = r->material.GetVector(kSpeedProperty);
        defaultPanSpeed = {pan.x, pan.y};
    }
    currentPanSpeed = defaultPanSpeed;
}

void Conveyor::OnUpdate() {
    const float dt = GetEngine().GetClock().DeltaTime();
    // A frame time is part of the push: at speed 150 an object moves 2.5 units a second.
    const orbisk::Vec3 push = orbisk::Normalized(direction) * kPushFrameTime * speed;
    // An object destroyed (or put back in its pool) inside the volume never sends a leave notice:
    // its entry is stale, and is dropped here instead of pushed.
    std::erase_if(conveyorObjects, [](const Entry& e) {
        const ConveyorObject* o = e.object.Get();
        return !o || o->Life() != e.life || !o->IsActiveAndEnabled();
    });
    for (const Entry& e : conveyorObjects)
        if (orbisk::RigidBody* body = e.object->rb.Get()) body->velocity = push;
    tempChecker += dt;
    if (tempChecker > kSlowDelay) DecreaseSpeed();
}

void Conveyor::IncreaseSpeed() {
    tempChecker = 0;
    speed += kSpeedStep;
    currentPanSpeed += {kSpeedStep, kSpeedStep};
    if (currentPanSpeed.x > defaultPanSpeed.x * kMaxPanFactor)
        currentPanSpeed = defaultPanSpeed * kMaxPanFactor;
    if (speed > defaultSpeed * kMaxSpeedFactor) speed = defaultSpeed * kMaxSpeedFactor;
    WritePan();
}

void Conveyor::DecreaseSpeed() {
    if (currentPanSpeed.x > defaultPanSpeed.x) {
        currentPanSpeed = currentPanSpeed - orbisk::Vec2{kSlowStep, kSlowStep};
        if (defaultPanSpeed.x > currentPanSpeed.x) currentPanSpeed = defaultPanSpeed;
    }
    // At rest the material keeps whatever pan was written last.
    if (speed == defaultSpeed) return;
    speed = std::max(speed - kSlowStep, defaultSpeed);
    WritePan();
}

void Conveyor::WritePan() {
    if (orbisk::MeshRenderer* r = meshRenderer.Get())
        r->material.SetVector(kSpeedProperty, {currentPanSpeed.x, currentPanSpeed.y, 0, 0});
}

void Conveyor::OnTriggerEnter(orbisk::SceneObject& other) {
    // No duplicate test: an object that enters twice is listed twice.
    if (ConveyorObject* o = other.GetComponent<ConveyorObject>()) conveyorObjects.push_back({o, o->Life()});
}

void Conveyor::OnTriggerExit(orbisk::SceneObject& other) {
    ConveyorObject* o = other.GetComponent<ConveyorObject>();
    if (!o) return;
    auto it = std::find_if(conveyorObjects.begin(), conveyorObjects.end(),
                           [o](const Entry& e) { return e.object.Get() == o && e.life == o->Life(); });
    if (it != conveyorObjects.end()) conveyorObjects.erase(it);
}
