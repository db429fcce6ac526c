#pragma once
// The upgrade panel: it fades in when the level starts and can be faded out
// and back in by the panel's own buttons.

#include "platform/object/Object.h"
#include "platform/scene/Component.h"
#include "platform/tween/Tweens.h"

#include <span>
#include <vector>

namespace orbisk {
class UiGroup;
}
class UpgradeCard;

/// Shows and hides the card panel.
class UpgradeManager : public orbisk::Component {
public:
    /// The upgrade panel of the current level.
    static inline orbisk::Ref<UpgradeManager> instance;

    /// The panel's group; its alpha fades the whole panel, and its object is the one shown and hidden.
    orbisk::Ref<orbisk::UiGroup> _canvasGroup;
    /// Cards made at run time (none so far: the level builds its cards).
    std::vector<orbisk::Ref<UpgradeCard>> spawnedCards;

    /// Seconds of a fade.
    static constexpr float kFadeTime = 0.2f;

    /// Shows the panel and fades it in.
    void OpenUI();
    /// Fades the panel out, then hides it.
    void CloseUI();

    void OnCreate() override { instance = this; }
    /// The panel starts visible: it fades in once the level is up.
    void OnStart() override { OpenUI(); }
    std::span<const orbisk::Operation> Operations() const override;

private:
    void Opened();
    void Closed();

    orbisk::TweenHandle fade;
};
