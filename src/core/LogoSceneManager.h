#pragma once
// The logo scene: shows the game's name for a moment, then moves on to the
// game scene, the next one by build index.

#include "platform/scene/Component.h"

/// Waits on the logo, then loads the next scene.
class LogoSceneManager : public orbisk::Component {
public:
    /// How long the logo stays up.
    static constexpr float kLogoSeconds = 3.0f;

    void OnStart() override;

private:
    orbisk::Routine ShowLogoThenContinue();
};
