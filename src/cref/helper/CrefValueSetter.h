#pragma once
// A setter shell for scenes: it holds a variable and writes nothing.

#include "cref/CrefBase.h"
#include "platform/scene/Component.h"

namespace Tavel::Cref {

/// An empty setter shell: it looks at its variable and writes nothing.
class CrefValueSetter : public orbisk::Component {
public:
    bool setValueOnStart = true;
    CrefBase* cref = nullptr;
    void SetValue() {}
};

} // namespace Tavel::Cref
