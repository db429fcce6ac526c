#include "effects/CoinShower.h"

#include "platform/engine/Engine.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiImage.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Tavel::Genericsystems {

namespace {
// Coins start this far above the top edge and end this far below the bottom, in canvas units.
constexpr float kMargin = 80;
// A coin turns edge-on and back this many times on its way down.
constexpr float kTurns = 2.5f;
// The last part of the fall fades the coin out.
constexpr float kFadeFrom = 0.75f;
// Golden-ratio steps spread the coins over the width without a random source.
constexpr float kSpreadStep = 0.618034f;
} // namespace

void CoinShower::OnStart() {
    // A shower may have been asked for before its first frame (the panel that holds it opened).
    if (drops_.size() != coins.size()) drops_.assign(coins.size(), Drop{});
    for (std::size_t i = 0; i < coins.size(); ++i)
        if (!drops_[i].falling) coins[i].element.SetActive(false);
}

int CoinShower::Falling() const {
    int n = 0;
    for (const Drop& d : drops_) n += d.falling ? 1 : 0;
    return n;
}

void CoinShower::Rain() {
    if (drops_.size() != coins.size()) drops_.assign(coins.size(), Drop{});
    const float count = static_cast<float>(std::max<std::size_t>(drops_.size(), 1));
    float at = 0.5f;
    for (std::size_t i = 0; i < drops_.size(); ++i) {
        at = std::fmod(at + kSpreadStep, 1.0f);
        drops_[i] = {at, -kSpreadSeconds * static_cast<float>(i) / count, i % 2 == 0 ? 1.0f : -1.0f, true};
    }
    ++showers_;
}

void CoinShower::OnUpdate() {
    orbisk::UiCanvas* on = canvas.Get();
    if (!on) return;
    const float dt = GetEngine().GetClock().DeltaTime();
    const orbisk::Vec2 size = on->Size();
    for (std::size_t i = 0; i < drops_.size(); ++i) {
        Drop& d = drops_[i];
        if (!d.falling) continue;
        d.age += dt;
        orbisk::Transform* element = coins[i].element.Get();
        if (!element) continue;
        if (d.age < 0) {
            coins[i].element.SetActive(false);
            continue;
        }
        const float t = d.age / kFallSeconds;
        if (t >= 1) {
            d.falling = false;
            coins[i].element.SetActive(false);
            continue;
        }
        coins[i].element.SetActive(true);
        // Falling faster as it goes, as a dropped coin does.
        const float y = size.y + kMargin - (size.y + 2 * kMargin) * t * (0.4f + 0.6f * t);
        element->SetLocalPosition({d.x * size.x, y, 0});
        const float turn = std::cos(t * kTurns * 2 * std::numbers::pi_v<float>) * d.spin;
        element->SetLocalScale({std::max(std::fabs(turn), 0.15f), 1, 1});
        if (orbisk::UiImage* image = coins[i].image.Get())
            image->color.a = t < kFadeFrom ? 1.0f : std::max(0.0f, (1 - t) / (1 - kFadeFrom));
    }
}

} // namespace Tavel::Genericsystems
