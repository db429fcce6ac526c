/*
 * Turns pointer presses and keys into level progress on each update. A press that passes the UI
 * check goes to Click, which raises the counter, the score and, with a modifier held, the money,
 * then on the winning click sends the win event and disables the component.
 */
#include "core/example/CounterLevel.h"

#include "core/GameManager.h"
#include "cref/Crefs.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiCanvas.h"

namespace Tavel::Example {

using orbisk::Key;

void CounterLevel::OnUpdate() {
    const orbisk::Input& input = GetEngine().GetInput();
    if (input.KeyWentDown(Key::S))
        if (orbisk::Camera* cam = GameManager::Cam.Get()) {
            orbisk::Transform& t = cam->GetTransform();
            t.SetPosition(t.Position() - t.Forward());
        }
    if (input.PointerWentDown() && !PressIsOnUi()) {
        Click();
        // The win disables this component: nothing below runs after it.
        if (!Enabled()) return;
    }
    if (input.KeyWentDown(Key::R) && revealLeadderBoard) revealLeadderBoard->InvokeEvent();
}

void CounterLevel::Click() {
    const orbisk::Input& input = GetEngine().GetInput();
    // Counted before the score is written, because a score listener may read the counter:
    // KitLevelFlow::OnScore prints it as "Clicks 3 / 5".
    counter += 1;
    if (playerInlevelScore) playerInlevelScore->SetValue(playerInlevelScore->Value() + kScorePerClick);
    std::uint64_t money = 0;
    if (input.KeyHeld(Key::LeftShift))
        money = kShiftMoney;
    else if (input.KeyHeld(Key::LeftControl))
        money = kControlMoney;
    else if (input.KeyHeld(Key::LeftAlt))
        money = kAltMoney;
    if (money > 0 && playerMoney) playerMoney->SetValue(playerMoney->Value() + money);
    // Clicks 1 to 4 stop here; the fifth goes on to the win, after its own score and money have
    // been added.
    if (counter != kWinningClick) return;
    if (WinGameEvent) WinGameEvent->InvokeEvent();
    SetEnabled(false);
}

bool CounterLevel::PressIsOnUi() {
    if (!ignorePressesOverUi) return false;
    // Clearing keeps the vector's capacity, so repeated queries can reuse its memory.
    canvases_.clear();
    return orbisk::IsPointerOverUi(GetScene(), GetEngine().GetInput().PointerPosition(), canvases_);
}

} // namespace Tavel::Example
