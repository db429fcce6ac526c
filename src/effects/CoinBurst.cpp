#include "effects/CoinBurst.h"

#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiImage.h"

#include <algorithm>
#include <cmath>

namespace Tavel::Genericsystems {

namespace {

using orbisk::Vec2;

// How far a coin's path bows sideways, in canvas units, so coins from one place fan out.
constexpr float kBow = 140;
// A coin shrinks to this on its way into the bar.
constexpr float kEndScale = 0.6f;
// The bar's coin bounces this much, for this long, as it catches one.
constexpr float kCatchSwell = 0.18f;
constexpr float kCatchSeconds = 0.18f;

float EaseInOut(float t) { return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t); }

} // namespace

void CoinBurst::OnStart() {
    flights_.assign(coins.size(), Flight{});
    for (Coin& coin : coins) coin.element.SetActive(false);
}

int CoinBurst::Flying() const {
    int n = 0;
    for (const Flight& f : flights_) n += f.flying ? 1 : 0;
    return n;
}

void CoinBurst::Burst(orbisk::Vec3 from, int count) {
    orbisk::Camera* cam = camera.Get();
    orbisk::UiCanvas* on = canvas.Get();
    if (!cam || !on || count <= 0) return;
    const orbisk::Vec3 screen = cam->WorldToScreenPoint(from);
    if (screen.z <= 0) return; // behind the camera: nothing to see
    Throw(on->ScreenToCanvas({screen.x, screen.y}), count, true);
}

int CoinBurst::Shower(Vec2 from, int count) {
    orbisk::UiCanvas* on = canvas.Get();
    if (!on || count <= 0) return 0;
    return Throw(on->ScreenToCanvas(from), count, false);
}

int CoinBurst::Throw(Vec2 start, int count, bool spend) {
    // Where the bar's coin is, looked up once a burst rather than every frame of the flight.
    to_ = TargetPoint();
    int thrown = 0;
    for (std::size_t i = 0; i < flights_.size() && thrown < count && (!spend || budget_ >= 1); ++i) {
        Flight& f = flights_[i];
        if (f.flying) continue;
        f = {start, -kStagger * static_cast<float>(thrown), true};
        if (spend) budget_ -= 1;
        ++thrown;
    }
    thrown_ += thrown;
    return thrown;
}

Vec2 CoinBurst::TargetPoint() {
    orbisk::UiCanvas* bar = targetCanvas.Get();
    orbisk::SceneObject* coin = target.Object();
    if (!bar || !coin) return {};
    return bar->RectOf(*coin).Center();
}

void CoinBurst::Place(std::size_t i, Vec2 to) {
    Flight& f = flights_[i];
    Coin& coin = coins[i];
    const float t = std::clamp(f.age / kFlightSeconds, 0.0f, 1.0f);
    const float e = EaseInOut(t);
    // A quadratic curve bowed to one side, alternating by coin, so a burst opens like a fan.
    const float side = i % 2 == 0 ? 1.0f : -1.0f;
    const Vec2 mid = (f.from + to) * 0.5f + Vec2{kBow * side, 0};
    const Vec2 p = f.from * ((1 - e) * (1 - e)) + mid * (2 * (1 - e) * e) + to * (e * e);
    orbisk::Transform* element = coin.element.Get();
    if (!element) return;
    element->SetLocalPosition({p.x, p.y, 0});
    const float scale = 1 + (kEndScale - 1) * t;
    element->SetLocalScale({scale, scale, 1});
}

void CoinBurst::OnUpdate() {
    const float dt = GetEngine().GetClock().DeltaTime();
    budget_ = std::min(kMostAtOnce, budget_ + kCoinsPerSecond * dt);
    bool any = false;
    for (const Flight& f : flights_) any = any || f.flying;
    if (any) {
        const Vec2 to = to_;
        for (std::size_t i = 0; i < flights_.size(); ++i) {
            Flight& f = flights_[i];
            if (!f.flying) continue;
            f.age += dt;
            if (f.age >= kFlightSeconds) {
                f.flying = false;
                coins[i].element.SetActive(false);
                catchAge_ = 0;
                continue;
            }
            coins[i].element.SetActive(f.age >= 0);
            if (f.age >= 0) Place(i, to);
        }
    }
    // The bar's coin swells and settles as each coin arrives.
    if (catchAge_ < 0 || !target) return;
    catchAge_ += dt;
    const float swell =
        catchAge_ < kCatchSeconds ? kCatchSwell * std::sin(3.14159265f * catchAge_ / kCatchSeconds) : 0;
    target->SetLocalScale({1 + swell, 1 + swell, 1});
    if (catchAge_ >= kCatchSeconds) catchAge_ = -1;
}

} // namespace Tavel::Genericsystems
