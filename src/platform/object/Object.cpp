#include "platform/object/Object.h"

#include "platform/Assert.h"

namespace orbisk {

void TokenRef::Release() {
    if (!token_) return;
    ORBISK_ASSERT(token_->refs > 0, "life token released more often than it was held");
    if (--token_->refs == 0 && token_->object == nullptr) delete token_;
    token_ = nullptr;
}

Object::Object() : token_(new LifeToken{this, 1}) {}

Object::~Object() {
    // Drop the object's own hold on the token; references keep it alive.
    token_->object = nullptr;
    ORBISK_ASSERT(token_->refs > 0, "life token released more often than it was held");
    if (--token_->refs == 0) delete token_;
}

} // namespace orbisk
