#include "app/UiState.h"

#include "core/SettingSwitch.h"
#include "core/SettingsPanel.h"
#include "core/StatsCard.h"
#include "core/TutorialGuide.h"
#include "core/TutorialHand.h"
#include "core/UI_Major.h"
#include "cref/Crefs.h"
#include "cref/helper/CrefListener.h"
#include "economy/UI_TapToSpeedUp.h"
#include "effects/CoinBurst.h"
#include "effects/SoundRecorder.h"
#include "platform/audio/AudioDevice.h"
#include "platform/text/TextLabel.h"
#include "platform/ui/UiCanvas.h"

namespace orbisk {

namespace {

// The controls a test may press, by the dump's name, the object that holds them (several panels
// have a "Backdrop") and the control's own object.
struct Control {
    const char* key;
    const char* holder;
    const char* object;
};
constexpr Control kControls[] = {
    {"settings", "Settings Gear", "Gear"},
    {"sound", "Settings", "Sound Switch"},
    {"vibration", "Settings", "Vibration Switch"},
    {"help", "Settings", "Help Button"},
    {"close", "Settings", "Close Button"},
    {"back", "Settings", "Back Button"},
    {"backdrop", "Settings", "Backdrop"},
    {"speedCard", "LevelUI", "SpeedCard"},
    {"addCard", "LevelUI", "AddCard"},
    {"collect", "AwayEarnings", "Collect"},
    {"nextLevel", "LevelComplete", "NextLevel"},
    {"exportSave", "Settings", "Export Button"},
    {"importSave", "Settings", "Import Button"},
    {"replace", "Settings", "Replace Button"},
    {"keep", "Settings", "Keep Button"},
};

// The object named `name` at or under `t`, or null.
const SceneObject* FindUnder(const Transform& t, std::string_view name) {
    if (t.Object().Name() == name) return &t.Object();
    for (const Transform* child : t.Children())
        if (const SceneObject* found = FindUnder(*child, name)) return found;
    return nullptr;
}

const SceneObject* FindControl(const Scene& scene, const Control& c) {
    const SceneObject* holder = scene.Find(c.holder);
    return holder ? FindUnder(holder->GetTransform(), c.object) : nullptr;
}

nlohmann::json ScreenPoint(UiCanvas& canvas, Vec2 at, double ratio) {
    const Vec2 p = canvas.CanvasToScreen(at);
    return {{"x", p.x / ratio}, {"y", p.y / ratio}};
}

// The canvas an element is laid out on: the nearest one above it (the gear has one of its own).
UiCanvas* CanvasOf(const SceneObject& object) {
    // The walk starts at the object itself, so an element that carries its own canvas gets that
    // one and not a parent's.
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
        if (auto* canvas = t->Object().GetComponent<UiCanvas>()) return canvas;
    return nullptr;
}

// The element's rectangle on the screen, or null while it is not shown.
nlohmann::json ScreenRect(const SceneObject* object, double ratio) {
    if (!object || !object->ActiveInHierarchy()) return nullptr;
    UiCanvas* found = CanvasOf(*object);
    if (!found) return nullptr;
    UiCanvas& canvas = *found;
    const Rect r = canvas.RectOf(*object);
    // Canvas y grows upwards and screen y downwards, so the top edge is r.y + r.height. With
    // corners at (40, 100) and (120, 160) on the screen and a ratio of 2, the result is x 20, y
    // 50, width 40, height 30.
    const Vec2 topLeft = canvas.CanvasToScreen({r.x, r.y + r.height});
    const Vec2 bottomRight = canvas.CanvasToScreen({r.x + r.width, r.y});
    return {{"x", topLeft.x / ratio},
            {"y", topLeft.y / ratio},
            {"width", (bottomRight.x - topLeft.x) / ratio},
            {"height", (bottomRight.y - topLeft.y) / ratio}};
}

nlohmann::json DumpTutorial(const Scene& scene, const GameData& data, double ratio) {
    TutorialGuide* guide = scene.FindComponent<TutorialGuide>();
    if (!guide) {
        // A finished guide has gone; its saved step is what is left of it.
        const auto* saved = dynamic_cast<const Tavel::Cref::CrefINT*>(data.brain->Find("tutorialStep"));
        // The cast gives null both when no such value is found and when it is not a CrefINT; the
        // whole "tutorial" entry is then null.
        if (!saved) return nullptr;
        return {{"step", TutorialGuide::StepName(TutorialGuide::StepOf(saved->Value()))}, {"hand", nullptr}};
    }
    nlohmann::json hand = nullptr;
    const TutorialHand* shown = guide->hand.Get();
    UiCanvas* canvas = guide->canvas.Get();
    if (shown && canvas && shown->CurrentMotion() != TutorialHand::Motion::Hidden) {
        hand = ScreenPoint(*canvas, shown->Fingertip(), ratio);
        // Any visible motion other than Drag is reported as "tap", so a new Motion value would
        // need its own case here.
        hand["motion"] = shown->CurrentMotion() == TutorialHand::Motion::Drag ? "drag" : "tap";
    }
    return {{"step", TutorialGuide::StepName(guide->CurrentStep())}, {"hand", hand}};
}

nlohmann::json DumpSounds(const Game& game) {
    const Tavel::Genericsystems::SoundRecorder& sounds = game.Sounds();
    nlohmann::json played = nlohmann::json::object();
    nlohmann::json recent = nlohmann::json::array();
    for (int i = 0; i < Tavel::Genericsystems::kSoundEffectCount; ++i) {
        const auto effect = static_cast<Tavel::Genericsystems::SoundEffect>(i);
        played[std::string(SoundEffectName(effect))] = sounds.Plays(effect);
    }
    for (auto effect : sounds.Recent()) recent.push_back(std::string(SoundEffectName(effect)));
    // Where the sound goes: nowhere (headless), a device waiting for the first touch, one that plays,
    // or one that found no sound card.
    const AudioDevice* device = sounds.output;
    const char* output = !device             ? "none"
                         : device->Started() ? "playing"
                         : device->Silent()  ? "silent"
                                             : "waiting";
    return {
        {"enabled", sounds.Enabled()},
        {"count", sounds.count},
        {"lastPitch", sounds.lastPitch},
        {"last", sounds.last ? nlohmann::json(std::string(SoundEffectName(*sounds.last))) : nlohmann::json()},
        {"recent", recent},
        {"played", played},
        {"output", output}};
}

// The money bar as the player reads it: its text, and the money it still holds back or counts in.
nlohmann::json DumpMoneyLabel(const Scene& scene) {
    const auto* label = scene.FindComponent<Tavel::Cref::Helper::CrefMoneyTextUpdater>();
    const TextLabel* text = label ? label->_text.Get() : nullptr;
    if (!text) return nullptr;
    return {{"text", text->Text()}, {"heldBack", label->HeldBack()}, {"countingUp", label->CountingUp()}};
}

} // namespace

void AddUiState(Game& game, nlohmann::json& ui, double pixelRatio) {
    Scene& scene = game.GetEngine().GetScene();
    ui["tutorial"] = DumpTutorial(scene, game.Data(), pixelRatio);
    SettingsPanel* panel = scene.FindComponent<SettingsPanel>();
    ui["panels"] = {{"settings", panel && panel->IsOpen()},
                    {"help", panel && panel->IsHelpOpen()},
                    {"confirmImport", panel && panel->IsConfirmOpen()}};
    // What the settings say about the last export or import, and what an import asks before it replaces.
    const auto text = [](const Ref<TextLabel>& label) {
        const TextLabel* l = label.Get();
        return l ? nlohmann::json(l->Text()) : nlohmann::json(nullptr);
    };
    ui["saves"] = {
        {"message", panel ? nlohmann::json(panel->Message()) : nlohmann::json(nullptr)},
        {"question", panel && panel->IsConfirmOpen() ? text(panel->question) : nlohmann::json(nullptr)}};
    const auto* stats = scene.FindComponent<StatsCard>();
    ui["statistics"] = stats ? nlohmann::json{{"timePlayed", text(stats->played)},
                                              {"totalEarned", text(stats->earned)},
                                              {"levelsCompleted", text(stats->levels)},
                                              {"merges", text(stats->merges)},
                                              {"bestLine", text(stats->bestLine)}}
                             : nlohmann::json(nullptr);
    const UI_Major* major = UI_Major::instance.Get();
    const UI_TapToSpeedUp* hint = major ? major->GetTapToSpeedUp() : nullptr;
    ui["tapHint"] =
        hint ? nlohmann::json{{"shown", hint->Shown()}, {"wanted", hint->Wanted()}} : nlohmann::json(nullptr);
    ui["switches"] = {{"sound", game.Sounds().Enabled()}, {"vibration", game.Haptics().Enabled()}};
    ui["sounds"] = DumpSounds(game);
    const auto* coins = scene.FindComponent<Tavel::Genericsystems::CoinBurst>();
    ui["coins"] = coins ? nlohmann::json{{"thrown", coins->Thrown()}, {"flying", coins->Flying()}}
                        : nlohmann::json(nullptr);
    nlohmann::json controls = nlohmann::json::object();
    for (const Control& c : kControls) controls[c.key] = ScreenRect(FindControl(scene, c), pixelRatio);
    ui["controls"] = controls;
    ui["moneyLabel"] = DumpMoneyLabel(scene);
}

} // namespace orbisk
