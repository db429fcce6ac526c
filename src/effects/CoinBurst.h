#pragma once
// Coins that fly into the money bar when money comes in: a line pays, a
// slot is bought. Each is a round UI image from a small pool, thrown from
// the screen point of where the money came from along a curve into the
// bar's coin, which bounces as it catches them.
//
// Coins are feedback, not a count: a busy board pays many times a second,
// so a budget lets through at most a few coins a second (refilled steadily,
// spent by every coin thrown) and a payout that finds it empty flies none.
// A payment that comes once, on a panel of its own (the earnings of the time
// away), is worth more than a payout: its shower takes every free coin of
// the pool, whatever the budget holds.

#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"
#include "platform/object/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/TransformRef.h"

#include <vector>

namespace orbisk {
class Camera;
class UiCanvas;
class UiImage;
} // namespace orbisk

namespace Tavel::Genericsystems {

/// A pool of flying coins aimed at the money bar.
class CoinBurst : public orbisk::Component {
public:
    /// Coins the budget refills each second.
    static constexpr float kCoinsPerSecond = 3;
    /// The most coins in the budget, so the most one burst can throw.
    static constexpr float kMostAtOnce = 4;
    /// Flight time of one coin, seconds.
    static constexpr float kFlightSeconds = 0.6f;
    /// Time between the coins of one burst, seconds.
    static constexpr float kStagger = 0.08f;

    /// The camera that sees where money comes from (the game camera).
    orbisk::Ref<orbisk::Camera> camera;
    /// The canvas the coins fly on.
    orbisk::Ref<orbisk::UiCanvas> canvas;
    /// The canvas of the money bar, and the bar's coin the coins fly into.
    orbisk::Ref<orbisk::UiCanvas> targetCanvas;
    orbisk::TransformRef target;

    /// One coin of the pool: its element (anchored at the canvas's lower-left corner) and image.
    struct Coin {
        orbisk::TransformRef element;
        orbisk::Ref<orbisk::UiImage> image;
    };
    /// The pool (made by the builder; its size is the most coins in the air at once).
    std::vector<Coin> coins;

    /// Throws up to `count` coins from the world point `from` into the bar, as many as the budget holds.
    void Burst(orbisk::Vec3 from, int count);
    /// Throws up to `count` coins from the screen point `from` (pixels, y down) into the bar, as many as
    /// the pool has free, leaving the budget alone; answers how many flew.
    int Shower(orbisk::Vec2 from, int count);
    /// Coins in the air now.
    int Flying() const;
    /// Coins thrown since the start.
    int Thrown() const { return thrown_; }

    /// Sizes the flights to the pool.
    void OnStart() override;
    void OnUpdate() override;

private:
    struct Flight {
        orbisk::Vec2 from;
        /// Seconds since it was thrown; negative while it waits for its turn in a burst.
        float age = 0;
        bool flying = false;
    };
    orbisk::Vec2 TargetPoint();
    /// Starts up to `count` coins from the canvas point `start`; with `spend`, each takes one from the
    /// budget.
    int Throw(orbisk::Vec2 start, int count, bool spend);
    void Place(std::size_t i, orbisk::Vec2 to);

    std::vector<Flight> flights_;
    orbisk::Vec2 to_;
    float budget_ = kMostAtOnce;
    float catchAge_ = -1;
    int thrown_ = 0;
};

} // namespace Tavel::Genericsystems
