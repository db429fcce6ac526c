#include "platform/render/UvScroll.h"

#include "platform/engine/Engine.h"
#include "platform/render/MeshRenderer.h"

#include <cmath>

namespace orbisk {

void UvScroll::OnUpdate() {
    MeshRenderer* r = renderer.Get();
    if (!r) return;
    const Material::Vector speed = r->material.GetVector(property);
    const float dt = GetEngine().GetClock().DeltaTime();
    // Kept in (-1, 1): the pattern repeats, and a small offset keeps the shader's precision.
    r->uvOffset.x = std::fmod(r->uvOffset.x + speed.x * scale.x * dt, 1.0f);
    r->uvOffset.y = std::fmod(r->uvOffset.y + speed.y * scale.y * dt, 1.0f);
}

} // namespace orbisk
