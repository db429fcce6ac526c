#pragma once
// One conveyor belt. Every object inside the belt's trigger volume is pushed
// along it each frame; a tap speeds the belt and the scrolling of its
// texture up, and from half a second after the last tap it slows down again
// step by step, frame by frame, until it is back at rest. At rest it leaves
// its material alone.

#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"
#include "platform/object/Object.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/TransformRef.h"

#include <cstdint>
#include <string_view>
#include <vector>

class ConveyorObject;

/// A belt that carries the objects on it from its start to its end.
class Conveyor : public orbisk::Component {
public:
    /// The material property whose x and y pan the belt's texture.
    static constexpr std::string_view kSpeedProperty = "_Speed";

    // Authored.
    orbisk::TransformRef startPos;
    orbisk::TransformRef targetPos;
    /// The belt surface; its material's "_Speed" pans the texture.
    orbisk::Ref<orbisk::MeshRenderer> meshRenderer;
    /// The current push speed (150 unless authored otherwise).
    float speed = 150.0f;

    /// One object the belt's volume holds, in the life it had when it came in.
    struct Entry {
        orbisk::Ref<ConveyorObject> object;
        std::uint32_t life = 0;
    };
    /// The objects inside the belt's trigger volume, in the order they came.
    const std::vector<Entry>& ConveyorObjects() const { return conveyorObjects; }
    float DefaultSpeed() const { return defaultSpeed; }
    orbisk::Vec2 DefaultPanSpeed() const { return defaultPanSpeed; }
    orbisk::Vec2 CurrentPanSpeed() const { return currentPanSpeed; }
    orbisk::Vec3 Direction() const { return direction; }

    /// Three times the resting speed.
    float MaxSpeed() const { return defaultSpeed * 3; }
    /// A tap: faster, up to three times the resting speed and five times the resting pan.
    void IncreaseSpeed();
    /// One step back towards rest.
    void DecreaseSpeed();

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnTriggerEnter(orbisk::SceneObject& other) override;
    void OnTriggerExit(orbisk::SceneObject& other) override;

private:
    void WritePan();

    std::vector<Entry> conveyorObjects;
    orbisk::Vec3 direction;
    float defaultSpeed = 0;
    float tempChecker = 0;
    orbisk::Vec2 defaultPanSpeed;
    orbisk::Vec2 currentPanSpeed;
};
