#pragma once
// A start cover: it waits for the first press anywhere, runs its authored
// hook and takes itself away.

#include "platform/events/EventHook.h"
#include "platform/scene/Component.h"

namespace Tavel::Genericsystems {

/// Dismissed by the first tap.
class TapToStart : public orbisk::Component {
public:
    orbisk::EventHook OnClick;

    void OnUpdate() override;
};

} // namespace Tavel::Genericsystems
