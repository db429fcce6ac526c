/*
 * Collects the running kit level's state as JSON. DumpKit first checks that the active level is a
 * CounterLevel, then looks up the scene's components one after another and adds what each reports.
 * Small helpers shape the parts: Value reads shared variables, Row and DumpLeaderboard read the
 * table, and ScreenPoint places UI objects on the screen. DumpRecordingHand needs only the engine,
 * so it also works outside the kit level.
 */
#include "app/KitStateDump.h"

#include "core/GameManager.h"
#include "core/example/CounterLevel.h"
#include "core/example/KitLevelFlow.h"
#include "cref/Crefs.h"
#include "effects/AdsHandController.h"
#include "effects/CoinSpawner.h"
#include "effects/FloatingText.h"
#include "effects/TapToStart.h"
#include "kit/ChestUnlocker.h"
#include "kit/ObstacleMover.h"
#include "kit/SideMover.h"
#include "leaderboard/Data.h"
#include "leaderboard/LeaderBoardUser.h"
#include "leaderboard/LeaderboardController.h"
#include "platform/engine/Engine.h"
#include "platform/render/Animator.h"
#include "platform/ui/UiCanvas.h"

namespace orbisk {

namespace {

using Tavel::UI::Leaderboard::LeaderboardController;
using Tavel::UI::Leaderboard::LeaderBoardUser;

// An unassigned variable becomes JSON null, so its key stays in the dump and can be told apart
// from a real zero.
nlohmann::json Value(const Tavel::Cref::CrefBase* cref) {
    return cref ? cref->ValueJson() : nlohmann::json();
}

// A row as the player reads it; the rank and score as numbers when they are whole numbers.
nlohmann::json Row(const LeaderBoardUser& row) {
    const LeaderBoardUser::Shown shown = row.GetShown();
    const auto number = [](const std::string& text) -> nlohmann::json {
        // Only a leading '#' is dropped: "#12" becomes the number 12, while "1.5K" has characters
        // outside the accepted set and stays text. A reader must therefore expect either type for
        // rank and score; scoreText keeps the label as shown.
        const std::string digits = !text.empty() && text[0] == '#' ? text.substr(1) : text;
        if (digits.empty() || digits.find_first_not_of("-0123456789") != std::string::npos) return text;
        return std::stoll(digits);
    };
    return {{"rank", number(shown.rank)},
            {"name", shown.name},
            {"score", number(shown.score)},
            {"scoreText", shown.score},
            {"player", row.IsUser()}};
}

nlohmann::json DumpLeaderboard(LeaderboardController& board) {
    nlohmann::json rows = nlohmann::json::array();
    // Entries whose row no longer exists are skipped, so this array can be shorter than the pool.
    // It follows pool order; nothing here sorts by rank.
    for (const auto& ref : board._userspool)
        if (const LeaderBoardUser* row = ref.Get()) rows.push_back(Row(*row));
    nlohmann::json moving = nullptr;
    // An existing oldUser is reported only while the board animates; at rest movingRow is null.
    if (const LeaderBoardUser* old = board.oldUser.Get(); old && board.Animating()) moving = Row(*old);
    return {{"shown", board.Owner().ActiveInHierarchy()},
            {"rows", rows},
            {"movingRow", moving},
            {"oldRank", board.OldUserRank},
            {"newRank", board.NewUserRank},
            {"animating", board.Animating()},
            {"animationsFinished", board.AnimationsFinished()},
            {"scrollY", board.ScrollPanel ? board.ScrollPanel->LocalPosition().y : 0.0f},
            {"tableSize", Tavel::UI::Leaderboard::Data::scores.size()}};
}

// Walks from the object itself up through its parents to the nearest canvas, which converts the
// centre of the object's rectangle to screen coordinates. At a ratio of 2, a screen x of 600 is
// written as 300. An object without a canvas above it, or one that is inactive in the hierarchy,
// gives null instead of a point.
nlohmann::json ScreenPoint(const SceneObject& object, double pixelRatio) {
    // A ratio of zero or less counts as 1, which keeps the divisions below defined.
    const double ratio = pixelRatio > 0 ? pixelRatio : 1.0;
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
        if (UiCanvas* canvas = t->Object().GetComponent<UiCanvas>()) {
            if (!object.ActiveInHierarchy()) return nullptr;
            const Vec2 p = canvas->CanvasToScreen(canvas->RectOf(object).Center());
            return {{"x", p.x / ratio}, {"y", p.y / ratio}};
        }
    return nullptr;
}

} // namespace

nlohmann::json DumpRecordingHand(Engine& engine) {
    auto* hand = engine.GetScene().FindComponent<Tavel::Genericsystems::AdsHandController>();
    if (!hand) return nullptr;
    const Vec3 at = hand->GetTransform().LocalPosition();
    // Without an animator the list stays an empty array and the count zero, so both keys are
    // present whenever there is a hand.
    nlohmann::json triggers = nlohmann::json::array();
    std::uint64_t count = 0;
    if (const Animator* animator = hand->_animator.Get()) {
        for (std::string_view name : animator->RecentTriggers()) triggers.push_back(name);
        count = animator->TriggerCount();
    }
    const Transform& t = hand->GetTransform();
    // This is the first child's own flag, so it can be true while a parent is switched off. The
    // child count is tested first because Child(0) needs a child to return.
    const bool pictureShown = t.ChildCount() > 0 && t.Child(0).Object().ActiveSelf();
    return {{"position", {at.x, at.y}},         {"screen", ScreenPoint(hand->Owner(), 1)},
            {"followMouse", hand->Followmouse}, {"followSpeed", hand->followspeed},
            {"pictureShown", pictureShown},     {"triggersSet", count},
            {"recentTriggers", triggers}};
}

std::optional<nlohmann::json> DumpKit(Engine& engine, double pixelRatio) {
    // A dynamic_cast of null is null, so having no active level and having a level of another type
    // both end at the same return.
    auto* counter = dynamic_cast<Tavel::Example::CounterLevel*>(GameManager::activeLevel.Get());
    if (!counter) return std::nullopt;
    Scene& scene = engine.GetScene();
    auto* flow = scene.FindComponent<Tavel::Example::KitLevelFlow>();
    nlohmann::json kit;
    kit["counter"] = counter->counter;
    kit["counterEnabled"] = counter->Enabled();
    kit["won"] = flow && flow->Won();
    kit["levelScore"] = Value(counter->playerInlevelScore);
    kit["money"] = Value(counter->playerMoney);
    // Both scores are read from the board, so totalScore, bestScore and leaderboard appear
    // together or not at all.
    if (auto* board = scene.FindComponent<LeaderboardController>()) {
        kit["totalScore"] = Value(board->playerTotalScore);
        kit["bestScore"] = Value(board->playerMaxLevelScore);
        kit["leaderboard"] = DumpLeaderboard(*board);
    }
    auto* coins = Tavel::GenericSystems::CoinSpawner::instance.Get();
    kit["liveCoins"] = coins ? coins->LiveCoins() : 0;
    std::vector<Tavel::Genericsystems::FloatingText*> texts;
    scene.FindComponents(texts);
    kit["floatingTexts"] = texts.size();
    if (auto* chest = scene.FindComponent<Tavel::Genericsystems::ChestUnlocker>())
        kit["chest"] = {{"progress", chest->Progress()},
                        {"open", chest->UnlockStateControl()},
                        {"holding", chest->Holding()}};
    if (auto* mover = scene.FindComponent<Tavel::Genericsystems::Control::SideMover>())
        kit["sideMover"] = {{"x", mover->model ? mover->model->LocalPosition().x : 0.0f},
                            {"disabled", mover->MovementDisabled()}};
    if (auto* obstacle = scene.FindComponent<ObstacleMover>()) {
        // Without a moving object the position is reported as the default vector, while the phase
        // still comes from the mover.
        const Vec3 at = obstacle->MovingObstacle ? obstacle->MovingObstacle->Position() : Vec3{};
        kit["obstacle"] = {{"phase", obstacle->Phase()}, {"position", {at.x, at.y, at.z}}};
    }
    const auto* cover = scene.FindComponent<Tavel::Genericsystems::TapToStart>();
    kit["startCover"] = cover && cover->Owner().ActiveInHierarchy();
    kit["hand"] = DumpRecordingHand(engine);
    // Starting from an object makes an empty result {} instead of null. A button that no longer
    // exists is left out, while a hidden one keeps its name with a null point.
    nlohmann::json buttons = nlohmann::json::object();
    if (flow)
        for (const auto& [name, ref] : flow->buttons)
            if (const SceneObject* button = ref.Get()) buttons[name] = ScreenPoint(*button, pixelRatio);
    kit["buttons"] = buttons;
    return kit;
}

} // namespace orbisk
