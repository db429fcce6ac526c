#pragma once
// Object identity and checked weak references.
//
// Every scene object, component and data asset derives from `Object`. Each
// owns a small life token; `Ref<T>` holds that token, so a reference can tell
// whether its target still exists. Destroying an object clears the token at
// once ("if it still exists" reads false from then on), long before the
// memory is given back at the end of the frame. The game is single-threaded,
// so the token's count is a plain integer.
//
// An object kept for reuse (a pooled piece) is not destroyed but starts a new
// life instead: the token counts lives, and every reference remembers the life
// it was made in, so references from an earlier life read empty exactly as
// after a destroy, while the object itself goes on.

#include <cstdint>
#include <type_traits>
#include <utility>

namespace orbisk {

class Object;

/// Shared liveness record of one object; outlives the object while referenced.
struct LifeToken {
    Object* object = nullptr;
    std::uint32_t refs = 0;
    /// Which life of the object this is; references of an earlier one read empty.
    std::uint32_t life = 0;
};

/// Counted handle to a life token (the building block of Ref and Callback).
class TokenRef {
public:
    TokenRef() = default;
    /// Holds `t` for the object's current life.
    explicit TokenRef(LifeToken* t) : token_(t), life_(t ? t->life : 0) {
        if (token_) ++token_->refs;
    }
    TokenRef(const TokenRef& o) : token_(o.token_), life_(o.life_) {
        if (token_) ++token_->refs;
    }
    TokenRef(TokenRef&& o) noexcept : token_(std::exchange(o.token_, nullptr)), life_(o.life_) {}
    TokenRef& operator=(TokenRef o) noexcept {
        std::swap(token_, o.token_);
        std::swap(life_, o.life_);
        return *this;
    }
    ~TokenRef() { Release(); }

    /// The target, or null once it was destroyed or began a new life.
    Object* Get() const { return token_ && token_->life == life_ ? token_->object : nullptr; }
    LifeToken* Token() const { return token_; }
    /// Follows the target into its current life; a destroyed target stays empty.
    void Renew() {
        if (token_) life_ = token_->life;
    }
    bool operator==(const TokenRef& o) const { return token_ == o.token_ && life_ == o.life_; }

private:
    void Release();
    LifeToken* token_ = nullptr;
    std::uint32_t life_ = 0;
};

/// Base of everything that can be destroyed and referenced weakly.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// False once the object has been destroyed (even before its memory is freed).
    bool IsAlive() const { return token_->object != nullptr; }
    /// The life token that references share.
    LifeToken* Token() const { return token_; }

protected:
    /// Marks the object destroyed: every reference reads empty from now on.
    void MarkDestroyed() { token_->object = nullptr; }
    /// Ends the object's life for everything that refers to it, as a destroy would, while the object
    /// itself goes on (kept for reuse): references and callbacks made so far read empty, those made
    /// from now on see it.
    void BeginNewLife() { ++token_->life; }

private:
    LifeToken* token_;
};

/// A weak, checked reference: reads as null once the target is destroyed.
/// It keeps the typed pointer beside the life token, so holders may name
/// types that are only declared (a slot and its line point at each other).
template<class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : token_(target ? target->Token() : nullptr), ptr_(target) {}
    Ref(T& target) : token_(target.Token()), ptr_(&target) {}
    template<class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.Get())) {}

    /// The target, or null when unset or destroyed.
    T* Get() const { return token_.Get() ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return token_.Get() != nullptr; }
    /// True when the reference names the same target in the same life (even a dead one).
    bool SameAs(const Ref& o) const { return token_ == o.token_; }
    /// Follows the target into its current life: only for a part of a reused object that points at
    /// another part of the same object. A destroyed target stays empty.
    void Renew() { token_.Renew(); }

private:
    TokenRef token_;
    T* ptr_ = nullptr;
};

} // namespace orbisk
