#pragma once
// Draws a mesh at its object's transform with a material of its own.
//
// Every renderer carries its own Material value, so a piece can flash or
// fade without touching the others that share its mesh; the renderer reads
// "_BaseColor" from it. It is a ColorTarget on that colour, so colour and
// fade tweens work on it directly. Lit renderers are shaded by the scene's
// light; unlit ones show their colour flat, which suits effects and the
// board's painted lines.

#include "platform/math/Vec2.h"
#include "platform/render/AlphaTarget.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

#include <memory>
#include <string_view>

namespace orbisk {

/// A drawn mesh: which geometry, what colour, lit or not, shown or not.
class MeshRenderer : public ColorTarget {
public:
    /// Name of the tint every mesh shader reads.
    static constexpr std::string_view kBaseColor = "_BaseColor";

    /// The geometry; nothing is drawn while it is empty.
    std::shared_ptr<const Mesh> mesh;
    /// This renderer's own shader inputs.
    Material material;
    /// Shaded by the light (true) or flat colour (false).
    bool lit = true;
    /// Hidden renderers stay in the scene but are not drawn.
    bool visible = true;
    /// Render layer (0..31): which cameras draw it.
    int layer = 0;
    /// Chevron stripes across the texture's u range (a belt's surface); 0 draws the surface plain.
    float stripes = 0;
    /// Where the texture is panned to (see UvScroll); only striped surfaces show it.
    Vec2 uvOffset;

    MeshRenderer() { material.SetColor(kBaseColor, Color::White()); }
    /// A renderer of `meshToDraw` tinted `color`.
    MeshRenderer(std::shared_ptr<const Mesh> meshToDraw, Color color, bool isLit = true)
        : mesh(std::move(meshToDraw)), lit(isLit) {
        material.SetColor(kBaseColor, color);
    }

    /// The "_BaseColor" of the material.
    Color GetColor() const override { return material.GetColor(kBaseColor); }
    /// Writes the "_BaseColor" of the material.
    void SetColor(Color color) override { material.SetColor(kBaseColor, color); }

    /// True when the renderer should be drawn this frame.
    bool ShouldDraw() const { return visible && mesh && IsActiveAndEnabled(); }
};

} // namespace orbisk
