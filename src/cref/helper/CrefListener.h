#pragma once
// Binders: components that connect a shared variable to the scene without
// code of their own. A listener forwards every change of its variable to an
// authored event hook; the text updaters also write the value into a label
// (plainly, or as money in the short form).

#include "cref/CrefBase.h"
#include "platform/events/EventHook.h"
#include "platform/object/Object.h"
#include "platform/scene/Component.h"

namespace orbisk {
class TextLabel;
}
namespace Tavel::Cref {
class CrefULONG;
}

namespace Tavel::Cref::Helper {

/// Forwards a variable's changes to an event hook.
class CrefListener : public orbisk::Component {
public:
    /// Stop listening while disabled (when false, a disabled listener still hears).
    bool stopListenOnDisable = true;
    /// Run OnValueChange once when first active, so what it drives shows the value from the start.
    bool runOnValueChangeOnStart = true;
    /// The variable; without one the listener does nothing.
    CrefBase* cref = nullptr;
    /// The authored reactions.
    orbisk::EventHook OnValueChangeUEvent;

    /// Reacts to a change (the callback in the variable's list runs the most derived one).
    virtual void OnValueChange();
    bool Assigned() const { return assigned; }

    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    bool assigned = false;

private:
    void Subscribe();
    void Unsubscribe();
    orbisk::Callback Self() { return orbisk::Callback::Of<&CrefListener::OnValueChange>(*this); }
};

/// A listener that also shows the variable's text form in a label.
class CrefTextUpdater : public CrefListener {
public:
    orbisk::Ref<orbisk::TextLabel> _text;
    void OnValueChange() override;
};

/// A listener that shows a whole-money variable in the short money form.
class CrefMoneyTextUpdater : public CrefListener {
public:
    orbisk::Ref<orbisk::TextLabel> _text;

    /// Takes the listened variable as money once it is known to be a ULONG.
    void GetUlongValue();
    void OnValueChange() override;
    void OnStart() override;

private:
    CrefULONG* _moneyCref = nullptr;
};

} // namespace Tavel::Cref::Helper
