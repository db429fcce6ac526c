#pragma once
// Callbacks that name a target object and one of its member functions.
//
// Two callbacks are equal when they name the same target and the same
// function, which is what makes "remove my listener" remove exactly that
// listener. A callback whose target has been destroyed does nothing, so a
// forgotten unsubscribe can never call into freed memory.

#include "platform/object/Object.h"

namespace orbisk {

namespace detail {
template<class M>
struct MemberClass;
template<class T>
struct MemberClass<void (T::*)()> {
    using type = T;
};
template<auto Fn>
using MemberClassOf = typename MemberClass<decltype(Fn)>::type;

/// One trampoline per (class, member function): its address is the function's identity.
template<auto Fn>
void Trampoline(Object& target) {
    (static_cast<MemberClassOf<Fn>&>(target).*Fn)();
}
} // namespace detail

/// Type-erased "call this member function on that object".
class Callback {
public:
    using Thunk = void (*)(Object&);

    Callback() = default;
    Callback(Object& target, Thunk thunk) : target_(target.Token()), thunk_(thunk) {}

    /// Callback of member function `Fn` (a `void T::Fn()`) on `target`.
    template<auto Fn>
    static Callback Of(detail::MemberClassOf<Fn>& target) {
        return Callback(target, &detail::Trampoline<Fn>);
    }

    /// Calls the function when the target still exists; returns whether it ran.
    bool operator()() const {
        Object* o = target_.Get();
        if (!o || !thunk_) return false;
        thunk_(*o);
        return true;
    }
    /// The target, or null when it was destroyed or never set.
    Object* Target() const { return target_.Get(); }
    bool IsSet() const { return thunk_ != nullptr; }
    bool operator==(const Callback& o) const { return target_ == o.target_ && thunk_ == o.thunk_; }

private:
    TokenRef target_;
    Thunk thunk_ = nullptr;
};

} // namespace orbisk
