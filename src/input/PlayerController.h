#pragma once
// The player's hub for the level: it switches the rays on, prepares dragging
// and hands other parts the money and the tap handler.

#include "platform/object/Object.h"
#include "platform/scene/Component.h"

class DragHandler;
class MoneyComponent;
class RaycastController;
class TapTapSpeedHandler;

/// The player of the current level.
class PlayerController : public orbisk::Component {
public:
    /// The player controller of the current level.
    static inline orbisk::Ref<PlayerController> instance;

    orbisk::Ref<RaycastController> raycastController;
    orbisk::Ref<MoneyComponent> moneyComponent;
    orbisk::Ref<DragHandler> dragHandler;
    orbisk::Ref<TapTapSpeedHandler> speedHandler;

    MoneyComponent* GetMoneyComp() const { return moneyComponent.Get(); }
    TapTapSpeedHandler* GetTapTapSpeedHandler() const { return speedHandler.Get(); }

    /// Level wiring: registers, enables the rays and prepares dragging.
    void Init();
};
