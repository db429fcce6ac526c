#pragma once
// The main UI panel of the game scene; other parts reach its pieces (such
// as the tap-to-speed-up hint) through it.

#include "platform/object/Object.h"
#include "platform/scene/Component.h"

class UI_TapToSpeedUp;

/// Root of the game's UI.
class UI_Major : public orbisk::Component {
public:
    /// The UI root of the game scene, set when it is created.
    static inline orbisk::Ref<UI_Major> instance;

    /// The tap-to-speed-up hint panel.
    UI_TapToSpeedUp* tapToSpeedUp = nullptr;
    UI_TapToSpeedUp* GetTapToSpeedUp() const { return tapToSpeedUp; }

    /// Does nothing: the panel needs no set-up.
    void Init() {}
    void OnCreate() override { instance = this; }
};
