/*
 * Polls for a pointer press on each update; a press invokes OnClick, then deactivates the owner
 * object.
 */
#include "effects/TapToStart.h"

#include "platform/engine/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Tavel::Genericsystems {

void TapToStart::OnUpdate() {
    if (!GetEngine().GetInput().PointerWentDown()) return;
    OnClick.Invoke();
    Owner().SetActive(false);
}

} // namespace Tavel::Genericsystems
