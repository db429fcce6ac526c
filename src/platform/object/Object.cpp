#include "platform/object/Object.h"

namespace orbisk {

void TokenRef::Release() {
    if (!token_) return;
    if (--token_->refs == 0 && token_->object == nullptr) delete token_;
    token_ = nullptr;
}

Object::Object() : token_(new LifeToken{this, 1}) {}

Object::~Object() {
    // Drop the object's own hold on the token; references keep it alive.
    token_->object = nullptr;
    if (--token_->refs == 0) delete token_;
}

} // namespace orbisk
