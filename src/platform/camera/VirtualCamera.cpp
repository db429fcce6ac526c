/*
 * Scans the scene afresh on each call and caches nothing.
 */
#include "platform/camera/VirtualCamera.h"

#include "platform/scene/Scene.h"

#include <vector>

namespace orbisk {

VirtualCamera* VirtualCameraBrain::ActiveVirtualCamera() const {
    std::vector<VirtualCamera*> cams;
    GetScene().FindComponents(cams);
    VirtualCamera* best = nullptr;
    // With >=, later equals win: enabled priorities 10, 20, 20 pick the third.
    for (VirtualCamera* c : cams)
        if (c->IsActiveAndEnabled() && (!best || c->priority >= best->priority)) best = c;
    return best;
}

} // namespace orbisk
