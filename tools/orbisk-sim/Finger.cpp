#include "Finger.h"

#include "app/InputScript.h"
#include "input/DragHandler.h"
#include "platform/engine/Engine.h"

namespace orbisk::sim {

namespace {

// A press on a board piece becomes a drag after a hold; one that has not picked the piece up by then missed.
constexpr float kPickUpTimeout = 0.5f;
// After a drop the pieces fly into their slots and merged pieces swell; a player waits that long before
// reaching for the next piece.
constexpr float kSettleSeconds = 0.35f;

ScriptTarget SlotTarget(int id, bool lock) {
    ScriptTarget target;
    target.kind = lock ? ScriptTarget::Kind::LockOfSlot : ScriptTarget::Kind::Slot;
    target.slot = id;
    return target;
}

bool Carrying() {
    DragHandler* drag = DragHandler::instance.Get();
    return drag && drag->CurrentDraggable();
}

} // namespace

void Finger::Start(const Gesture& gesture) {
    gesture_ = gesture;
    step_ = Step::Press;
    waited_ = 0;
}

tl::expected<void, std::string> Finger::BeforeFrame(Engine& engine, std::vector<ScriptEvent>* record) {
    Input& input = engine.GetInput();
    auto point = [&engine](const ScriptTarget& target, bool carrying) {
        return ScreenPointOf(engine, target, carrying);
    };
    auto keep = [record](ScriptEvent::Type type, const ScriptTarget& target) {
        if (!record) return;
        ScriptEvent e;
        e.type = type;
        e.target = target;
        record->push_back(e);
    };
    switch (step_) {
    case Step::Idle:
    case Step::WaitPickUp:
    case Step::Settle:
        return {};
    case Step::Press: {
        ScriptTarget target;
        switch (gesture_.kind) {
        case Gesture::Kind::Tap:
            break;
        case Gesture::Kind::Drag:
            target = SlotTarget(gesture_.fromSlot, false);
            break;
        case Gesture::Kind::Buy:
            target = SlotTarget(gesture_.fromSlot, true);
            break;
        case Gesture::Kind::Card:
            target.kind = ScriptTarget::Kind::Card;
            target.card = gesture_.card;
            break;
        case Gesture::Kind::Button:
            target.kind = ScriptTarget::Kind::Pixel;
            target.pixel = gesture_.at;
            break;
        }
        auto at = point(target, false);
        if (!at) return tl::unexpected(at.error());
        input.OnPointerDown(*at);
        if (gesture_.kind != Gesture::Kind::Drag) input.OnPointerUp(*at);
        keep(gesture_.kind == Gesture::Kind::Drag ? ScriptEvent::Type::Down : ScriptEvent::Type::Tap, target);
        return {};
    }
    case Step::Carry:
    case Step::Release: {
        const ScriptTarget target = SlotTarget(gesture_.toSlot, false);
        auto at = point(target, Carrying());
        if (!at) return tl::unexpected(at.error());
        if (step_ == Step::Carry)
            input.OnPointerMove(*at);
        else
            input.OnPointerUp(*at);
        keep(step_ == Step::Carry ? ScriptEvent::Type::Move : ScriptEvent::Type::Up, target);
        return {};
    }
    }
    return {};
}

void Finger::AfterFrame(float dt) {
    switch (step_) {
    case Step::Idle:
        return;
    case Step::Press:
        waited_ = 0;
        if (gesture_.kind == Gesture::Kind::Tap) {
            step_ = Step::Idle;
        } else if (gesture_.kind != Gesture::Kind::Drag) {
            // A purchase may bring a piece flying onto the tray: wait until it has landed.
            step_ = Step::Settle;
        } else {
            step_ = Carrying() ? Step::Carry : Step::WaitPickUp;
        }
        return;
    case Step::WaitPickUp:
        waited_ += dt;
        if (Carrying()) {
            step_ = Step::Carry;
        } else if (waited_ > kPickUpTimeout) {
            // Let go where the press was: nothing is carried, so nothing moves.
            ++missed_;
            gesture_.toSlot = gesture_.fromSlot;
            step_ = Step::Release;
        }
        return;
    case Step::Carry:
        step_ = Step::Release;
        return;
    case Step::Release:
        step_ = Step::Settle;
        waited_ = 0;
        return;
    case Step::Settle:
        waited_ += dt;
        if (waited_ >= kSettleSeconds) step_ = Step::Idle;
        return;
    }
}

} // namespace orbisk::sim
