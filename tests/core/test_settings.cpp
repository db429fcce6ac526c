/*
 * Drives the settings screen as a player would, with pointer presses at real screen positions and
 * a frame after each step. The rig builds the screen around two flags, and a press finds its
 * target by name and goes through the engine's input instead of calling the panel. The first test
 * walks through the ways to open and close the sheet in one session, so each step depends on the
 * state the one before left. The second changes a flag from outside and watches the switch follow.
 */
#include "app/SettingsBuild.h"
#include "core/SettingSwitch.h"
#include "core/SettingsPanel.h"
#include "cref/Crefs.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiImage.h"

#include <gtest/gtest.h>

namespace orbisk::testing {
namespace {

// The settings on a screen of their own, with their two flags.
struct SettingsRig {
    SettingsRig() {
        // Both flags start as on and are initialised before the screen is built from them, so the
        // first press on a switch turns its flag off.
        for (Tavel::Cref::CrefBOOL* flag : {&sound, &vibration}) {
            flag->SetDefaultValue(true);
            flag->Init();
        }
        SettingsParts parts;
        parts.sound = &sound;
        parts.vibration = &vibration;
        BuildSettings(engine.GetScene(), parts);
        panel = engine.GetScene().FindComponent<SettingsPanel>();
        engine.Frame(kDt);
    }
    // Presses the middle of the element named `name` (or a point `offset` canvas units from it).
    void Press(const char* name, Vec2 offset = {}) {
        SceneObject* o = engine.GetScene().Find(name);
        ASSERT_NE(o, nullptr) << name;
        // The gear is laid out on a canvas of its own, the sheet on the panel's: the nearest one above.
        UiCanvas* canvas = nullptr;
        // Climbs from the element itself towards the root and stops at the first canvas. Taking
        // another canvas would give a wrong rectangle for the element.
        for (Transform* t = &o->GetTransform(); t && !canvas; t = t->Parent())
            canvas = t->Object().GetComponent<UiCanvas>();
        ASSERT_NE(canvas, nullptr) << name;
        const Vec2 at = canvas->CanvasToScreen(canvas->RectOf(*o).Center() + offset);
        // Down and up each get a frame of their own, so the press and the release are handled as
        // two separate steps.
        engine.GetInput().OnPointerDown(at);
        engine.Frame(kDt);
        engine.GetInput().OnPointerUp(at);
        engine.Frame(kDt);
    }
    static constexpr float kDt = 1.0f / 60;

    Engine engine;
    Tavel::Cref::CrefBOOL sound, vibration;
    SettingsPanel* panel = nullptr;
};

TEST(Settings, TheGearOpensTheSwitchesAndTheHelpAndEveryWayOutCloses) {
    SettingsRig rig;
    EXPECT_FALSE(rig.panel->IsOpen());
    rig.Press("Gear");
    ASSERT_TRUE(rig.panel->IsOpen()) << "and the press that opened it pressed nothing on it";
    // Found while it is inactive, so the lookup by name does not depend on the active flag. The
    // reference is used again after closing.
    SceneObject& gear = *rig.engine.GetScene().Find("Gear");
    EXPECT_FALSE(gear.ActiveSelf()) << "the gear steps aside while the sheet is up";
    EXPECT_TRUE(rig.sound.Value());

    rig.Press("Sound Switch");
    EXPECT_FALSE(rig.sound.Value());
    EXPECT_TRUE(rig.vibration.Value());
    rig.Press("Vibration Switch");
    EXPECT_FALSE(rig.vibration.Value());
    rig.Press("Sound Switch");
    EXPECT_TRUE(rig.sound.Value()) << "a second press switches it back";

    // Canvas y grows upwards, so -720 is below the middle of the card.
    rig.Press("Card", {0, -720});
    EXPECT_TRUE(rig.panel->IsOpen()) << "a press on the card, below its buttons, keeps it open";
    rig.Press("Help Button");
    EXPECT_TRUE(rig.panel->IsHelpOpen());
    rig.Press("Back Button");
    EXPECT_FALSE(rig.panel->IsHelpOpen());
    EXPECT_TRUE(rig.panel->IsOpen()) << "back to the switches";
    rig.Press("Close Button");
    EXPECT_FALSE(rig.panel->IsOpen());
    EXPECT_TRUE(gear.ActiveSelf());

    rig.Press("Gear");
    rig.Press("Help Button");
    // The card covers the middle of the backdrop, so the press is moved 800 units up to land
    // outside it. Help is open at this point, which shows that one press closes both.
    rig.Press("Backdrop", {0, 800});
    EXPECT_FALSE(rig.panel->IsOpen()) << "the dim backdrop beside the card closes all";
    EXPECT_FALSE(rig.panel->IsHelpOpen());
    rig.Press("Gear");
    EXPECT_FALSE(rig.panel->IsHelpOpen()) << "it opens on the switches again";
}

TEST(Settings, ASwitchShowsItsFlagWhoeverChangesIt) {
    SettingsRig rig;
    rig.Press("Gear");
    auto* toggle = rig.engine.GetScene().Find("Vibration Switch")->GetComponent<SettingSwitch>();
    // Taken while the flag is on. The track is centred on zero, so the off position is the same
    // distance with the sign reversed.
    const float on = toggle->knob->LocalPosition().x;
    // Set directly on the flag, with no press, so the switch has to notice the change by itself.
    rig.vibration.SetValue(false);
    // Thirty frames make half a second, enough for the knob to finish its slide before it is
    // measured.
    for (int i = 0; i < 30; ++i) rig.engine.Frame(SettingsRig::kDt);
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_NEAR(toggle->knob->LocalPosition().x, -on, 1e-3f) << "the knob crossed to the other side";
    EXPECT_NE(toggle->track->color, toggle->onColor);
}

} // namespace
} // namespace orbisk::testing
