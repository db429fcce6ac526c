#pragma once
// Pans a renderer's texture by a vector property of its material, the way a
// scrolling shader reads a speed: each frame the texture offset moves by the
// property's x and y times `scale` times the frame time. The offset is kept
// here and in the renderer, never in the material, so the material is only
// read: whoever sets the speed owns it.

#include "platform/math/Vec2.h"
#include "platform/object/Object.h"
#include "platform/scene/Component.h"

#include <string_view>

namespace orbisk {

class MeshRenderer;

/// Scrolls a striped surface by its material's speed property.
class UvScroll : public Component {
public:
    /// The surface to pan.
    Ref<MeshRenderer> renderer;
    /// Texture units per second for one unit of the property, along u and along v (a belt's
    /// texture only runs along the belt, so its v scale is 0).
    Vec2 scale{0.05f, 0.05f};
    /// The vector property read as the speed (names are at most 31 bytes).
    std::string_view property = "_Speed";

    void OnUpdate() override;
};

} // namespace orbisk
