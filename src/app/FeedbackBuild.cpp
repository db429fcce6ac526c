#include "app/FeedbackBuild.h"

#include "app/UiBuild.h"
#include "core/GameManager.h"
#include "economy/MoneyGainer.h"
#include "effects/CoinBurst.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiImage.h"
#include "progression/UnlockSystem.h"

#include <string>
#include <vector>

namespace orbisk {

namespace {

// Above the board's UI and the guide, below the settings panel.
constexpr int kCoinCanvasOrder = 5;
// The most coins in the air at once.
constexpr int kCoinPool = 8;
constexpr float kCoinSize = 64;
constexpr Color kCoinGold{1.0f, 0.78f, 0.18f, 1};
constexpr Color kCoinRim{0.85f, 0.55f, 0.05f, 1};

UiCanvas* CanvasAbove(SceneObject& object) {
    for (Transform* t = &object.GetTransform(); t; t = t->Parent())
        if (UiCanvas* c = t->Object().GetComponent<UiCanvas>()) return c;
    return nullptr;
}

} // namespace

void BuildCoinBurst(Scene& scene, SceneObject& barCoin) {
    SceneObject& root = scene.CreateObject("Coins");
    auto& canvas = root.AddComponent<UiCanvas>();
    canvas.sortingOrder = kCoinCanvasOrder;
    root.AddComponent<UiRect>().Stretch();
    auto& burst = root.AddComponent<Tavel::Genericsystems::CoinBurst>();
    burst.canvas = &canvas;
    burst.targetCanvas = CanvasAbove(barCoin);
    burst.target = &barCoin;
    burst.camera = GameManager::Cam.Get();
    for (int i = 0; i < kCoinPool; ++i) {
        SceneObject& coin =
            MakeUiElement(scene, root, "Coin " + std::to_string(i), {0, 0}, {kCoinSize, kCoinSize});
        auto& image = coin.AddComponent<UiImage>();
        image.color = kCoinGold;
        image.cornerRadius = kCoinSize / 2;
        image.outlineWidth = 6;
        image.outlineColor = kCoinRim;
        // Coins fly over the board; a tap under one still reaches it.
        image.raycastTarget = false;
        burst.coins.push_back({&coin, &image});
    }
}

void WireCoinBurst(Scene& scene, SceneObject& level) {
    auto* burst = scene.FindComponent<Tavel::Genericsystems::CoinBurst>();
    if (!burst) return;
    // The level may bring its own camera; coins start where the player sees the money come from.
    if (Camera* cam = GameManager::Cam.Get()) burst->camera = cam;
    std::vector<MoneyGainer*> gainers;
    std::vector<UnlockSystem*> locks;
    scene.FindComponents(gainers);
    scene.FindComponents(locks);
    for (MoneyGainer* g : gainers)
        if (g->Owner().GetTransform().IsChildOf(level.GetTransform())) g->coinBurst = burst;
    for (UnlockSystem* l : locks)
        if (l->Owner().GetTransform().IsChildOf(level.GetTransform())) l->coinBurst = burst;
}

} // namespace orbisk
