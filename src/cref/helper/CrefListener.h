#pragma once
// Binders: components that connect a shared variable to the scene without
// code of their own. A listener forwards every change of its variable to an
// authored event hook; the text updaters also write the value into a label
// (plainly, or as money in the short form).
//
// Money that comes with a show of its own (the earnings of the time away,
// told on their panel first) is in the wallet and saved at once, but the
// money label may hold it back: it leaves that much out until it is asked
// to count it in, and then rises to the whole amount over a moment instead
// of jumping, so the player sees the payment arrive. Everything else the
// money does meanwhile (a line pays, a slot is bought) shows at once.

#include "cref/CrefBase.h"
#include "platform/events/EventHook.h"
#include "platform/object/Object.h"
#include "platform/scene/Component.h"

#include <cstdint>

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

/// A listener that shows a whole-money variable in the short money form, and counts money it was
/// told to hold back into view.
class CrefMoneyTextUpdater : public CrefListener {
public:
    orbisk::Ref<orbisk::TextLabel> _text;

    /// Takes the listened variable as money once it is known to be a ULONG.
    void GetUlongValue();
    void OnValueChange() override;
    void OnStart() override;
    /// Moves a count-up along.
    void OnUpdate() override;

    /// Leaves `amount` more out of the label until CountUp; a count-up under way stops where it is.
    void HoldBack(std::uint64_t amount);
    /// Counts what is held back into the label: after `delay` seconds it rises over `seconds`.
    void CountUp(float delay, float seconds);
    /// The money the label leaves out now.
    std::uint64_t HeldBack() const;
    /// True from CountUp until the label shows the whole amount.
    bool CountingUp() const { return counting_; }

private:
    void Redraw();

    CrefULONG* _moneyCref = nullptr;
    // Left out of the label: all of it while held, at the count's start while counting.
    std::uint64_t held_ = 0;
    // Seconds since the count-up was asked for (negative during its delay), and its length.
    float countAge_ = 0;
    float countSeconds_ = 0;
    bool counting_ = false;
};

} // namespace Tavel::Cref::Helper
