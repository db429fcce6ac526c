#pragma once
// An obstacle that shuttles between two points for as long as it lives: it
// stays at A, shakes a moment before it leaves, moves to B (turning toward
// B's rotation), stays and shakes there, moves back, and starts over. The
// obstacle keeps the offset from point A it stands at when the mover starts,
// so points marked on the ground carry an obstacle that stands on it.

#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"
#include "platform/object/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/TransformRef.h"

namespace orbisk {
class Transform;
}

/// Moves an obstacle back and forth between two points.
class ObstacleMover : public orbisk::Component {
public:
    /// Points closer than this count as one place: the shake then has no direction.
    static constexpr float kSamePlace = 1e-5f;
    /// How fast the shake trembles, in radians of its sine per second.
    static constexpr float kShakeRate = 100.0f;

    orbisk::TransformRef MovingObstacle;
    orbisk::TransformRef PointA;
    orbisk::TransformRef PointB;
    float STARTDELAY = 1;
    float MotionTime = 1;
    bool EffectRotation = true;
    bool ShakeBeforeMove = true;
    float ShakeTime = 0.25f;
    float ShakeAmount = 0.1f;
    float ShakeRot_Amount = 0.01f;
    float Point_A_StayDelay = 3;
    float Point_B_StayDelay = 3;

    /// Starts one cycle (it starts the next when it ends).
    void MoveAnim();
    /// Which part of the cycle runs, for the state dump.
    const char* Phase() const { return phase_; }

    void OnStart() override;
    std::span<const orbisk::Operation> Operations() const override;

private:
    orbisk::Routine Cycle();
    // One frame of a stay with its shake; true once the stay is over.
    bool StayStep(float& timer, orbisk::Vec3 at, orbisk::Quat rotation, orbisk::Quat shakeRotation,
                  float stay, orbisk::Vec3 shake);
    // One frame of a move; true on the frame that arrives.
    bool MoveStep(float& timer, orbisk::Vec3 from, orbisk::Vec3 to, orbisk::Quat fromRotation,
                  orbisk::Quat toRotation);
    void Place(orbisk::Vec3 position, orbisk::Quat rotation);

    orbisk::Vec3 restOffset_;
    orbisk::Vec3 Point_A_Pos;
    orbisk::Vec3 Point_B_Pos;
    orbisk::Quat Point_A_Rot;
    orbisk::Quat Point_B_Rot;
    const char* phase_ = "waiting";
};
