/*
 * Carries an obstacle back and forth between two points. OnStart records both poses and the
 * obstacle's offset, then schedules MoveAnim, which starts Cycle: wait at A, ride to B, wait at B,
 * ride back, start anew. Cycle owns the timer that StayStep and MoveStep advance once per frame
 * until they return true, and both set the obstacle down through Place.
 */
#include "kit/ObstacleMover.h"

#include "platform/engine/Engine.h"
#include "platform/scene/Transform.h"

#include <algorithm>
#include <cmath>

void ObstacleMover::OnStart() {
    if (const orbisk::Transform* a = PointA.Get()) {
        Point_A_Pos = a->Position();
        Point_A_Rot = a->Rotation();
    }
    if (const orbisk::Transform* b = PointB.Get()) {
        Point_B_Pos = b->Position();
        Point_B_Rot = b->Rotation();
    }
    // Where the builder set the obstacle down (on the ground above point A) is where it rides.
    if (const orbisk::Transform* obstacle = MovingObstacle.Get(); obstacle && PointA.Get())
        restOffset_ = obstacle->Position() - Point_A_Pos;
    Invoke<&ObstacleMover::MoveAnim>(STARTDELAY);
}

void ObstacleMover::MoveAnim() { StartRoutine(Cycle()); }

void ObstacleMover::Place(orbisk::Vec3 position, orbisk::Quat rotation) {
    orbisk::Transform* obstacle = MovingObstacle.Get();
    if (!obstacle) return;
    // The same offset holds along the whole path: an obstacle that starts 0.5 above point A also
    // rides 0.5 above point B.
    obstacle->SetPosition(position + restOffset_);
    if (EffectRotation) obstacle->SetRotation(rotation);
}

bool ObstacleMover::StayStep(float& timer, orbisk::Vec3 at, orbisk::Quat rotation, orbisk::Quat shakeRotation,
                             float stay, orbisk::Vec3 shake) {
    timer += GetEngine().GetClock().DeltaTime();
    // Only the end of the stay shakes: with a stay of 2 s and a ShakeTime of 0.5, it begins after
    // 1.5 s.
    if (timer > stay - ShakeTime) {
        const float s = std::clamp((std::sin(timer * kShakeRate) + 1.0f) / 2.0f, 0.0f, 1.0f);
        Place(at + shake * s, orbisk::Slerp(rotation, shakeRotation, s));
    }
    return timer > stay;
}

bool ObstacleMover::MoveStep(float& timer, orbisk::Vec3 from, orbisk::Vec3 to, orbisk::Quat fromRotation,
                             orbisk::Quat toRotation) {
    timer += GetEngine().GetClock().DeltaTime();
    // A MotionTime of 0 skips the division and goes straight to the end. The clamp lands the last
    // step exactly on the target when a frame overshoots: 2.1 s of 2 still gives t = 1.
    const float t = MotionTime > 0 ? std::clamp(timer / MotionTime, 0.0f, 1.0f) : 1.0f;
    Place(from + (to - from) * t, orbisk::Slerp(fromRotation, toRotation, t));
    return timer > MotionTime;
}

orbisk::Routine ObstacleMover::Cycle() {
    const orbisk::Vec3 a = Point_A_Pos, b = Point_B_Pos;
    const orbisk::Vec3 apart = b - a;
    // Points that all but coincide give no direction to normalize, so the shake then shifts
    // nothing.
    const orbisk::Vec3 shake =
        orbisk::Length(apart) > kSamePlace ? orbisk::Normalized(apart) * ShakeAmount : orbisk::Vec3{};
    float timer = 0;
    orbisk::Quat shakeRotation = orbisk::Slerp(Point_A_Rot, Point_B_Rot, ShakeRot_Amount);

    phase_ = "stayA";
    if (ShakeBeforeMove) {
        do co_await orbisk::EndOfFrame{};
        while (!StayStep(timer, a, Point_A_Rot, shakeRotation, Point_A_StayDelay, shake));
    } else {
        co_await orbisk::WaitSeconds{Point_A_StayDelay};
    }

    phase_ = "toB";
    // The stay's time must not count toward the ride: 2 s left over with a MotionTime of 1 would
    // end it on its first step.
    timer = 0;
    do co_await orbisk::EndOfFrame{};
    while (!MoveStep(timer, a, b, Point_A_Rot, Point_B_Rot));

    shakeRotation = orbisk::Slerp(Point_B_Rot, Point_A_Rot, ShakeRot_Amount);
    timer = 0;
    phase_ = "stayB";
    if (ShakeBeforeMove) {
        do co_await orbisk::EndOfFrame{};
        while (!StayStep(timer, b, Point_B_Rot, shakeRotation, Point_B_StayDelay, shake));
    } else {
        co_await orbisk::WaitSeconds{Point_B_StayDelay};
    }

    phase_ = "toA";
    timer = 0;
    do co_await orbisk::EndOfFrame{};
    while (!MoveStep(timer, b, a, Point_B_Rot, Point_A_Rot));

    // The next cycle is a routine of its own, so this one ends here.
    MoveAnim();
}

std::span<const orbisk::Operation> ObstacleMover::Operations() const {
    static constexpr orbisk::Operation ops[] = {orbisk::Op<&ObstacleMover::MoveAnim>("MoveAnim")};
    return ops;
}
