/*
 * Keeps a component subscribed to its variable and passes changes on to the authored hook.
 * OnCreate and OnEnable both subscribe, and the assigned flag keeps the second call from adding
 * the callback twice. The text updaters override OnValueChange, so the same subscription also
 * refreshes their labels.
 */
#include "cref/helper/CrefListener.h"

#include "cref/Crefs.h"
#include "platform/format/MoneyText.h"
#include "platform/text/TextLabel.h"

namespace Tavel::Cref::Helper {

void CrefListener::Subscribe() {
    if (!cref || assigned) return;
    cref->AddEvent(Self());
    assigned = true;
}

void CrefListener::Unsubscribe() {
    if (!cref) return;
    cref->RemoveEvent(Self());
    assigned = false;
}

void CrefListener::OnCreate() { Subscribe(); }
void CrefListener::OnEnable() { Subscribe(); }

void CrefListener::OnStart() {
    // An event has no value to show, and running the hook here would look as if it had fired.
    if (cref && !dynamic_cast<CrefEvent*>(cref) && runOnValueChangeOnStart) OnValueChange();
}

void CrefListener::OnDisable() {
    if (stopListenOnDisable) Unsubscribe();
}

void CrefListener::OnDestroy() { Unsubscribe(); }

void CrefListener::OnValueChange() { OnValueChangeUEvent.Invoke(); }

void CrefTextUpdater::OnValueChange() {
    OnValueChangeUEvent.Invoke();
    if (orbisk::TextLabel* label = _text.Get(); label && cref) label->SetText(cref->ToString());
}

void CrefMoneyTextUpdater::GetUlongValue() {
    if (_moneyCref == cref) return;
    auto* money = dynamic_cast<CrefULONG*>(cref);
    if (!money) return;
    _moneyCref = money;
}

void CrefMoneyTextUpdater::OnStart() {
    // The base may already run OnValueChange, which fetches the money variable itself; the call
    // below covers the case where it does not.
    CrefListener::OnStart();
    GetUlongValue();
}

void CrefMoneyTextUpdater::OnValueChange() {
    GetUlongValue();
    OnValueChangeUEvent.Invoke();
    // A variable that is not whole money has nothing to show in the money form.
    if (orbisk::TextLabel* label = _text.Get(); label && _moneyCref)
        label->SetText(orbisk::WholeMoneyText(_moneyCref->Value(), 2, true)); // the short money form
}

} // namespace Tavel::Cref::Helper
