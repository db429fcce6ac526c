#pragma once
// The game's shader sources, GLSL ES 3.00 for desktop GL ES and WebGL 2.
//
// Five programs draw everything: lit or flat meshes (instanced), world
// glyphs and soft round particles (world labels and bursts), and UI shapes
// (rounded rectangles with outlines) and UI glyphs. Glyphs have programs of
// their own rather than a branch in a shared one: a software driver runs both
// sides of a branch on every pixel, so a shape would pay for the glyph's
// texture fetch and a glyph for the shape's distance. A batch's quads share
// one vertex buffer and draw in their order, switching program between runs.
//
// Inputs that are the same over a whole quad or instance (colours, shape sizes, a glyph's smoothing)
// are flat: a software driver interpolates every smooth input at every pixel, and that cost as much as
// the UI's shading.

#include <array>
#include <cstddef>

namespace orbisk::shaders {

/// Two sources joined at compile time: a header of #version and #defines, then a shared body.
template<std::size_t A, std::size_t B>
constexpr std::array<char, A + B - 1> Join(const char (&head)[A], const char (&body)[B]) {
    std::array<char, A + B - 1> out{};
    for (std::size_t i = 0; i + 1 < A; ++i) out[i] = head[i];
    for (std::size_t i = 0; i < B; ++i) out[A - 1 + i] = body[i];
    return out;
}

// The mesh programs share one source: STRIPES adds the belts' chevrons. Plain surfaces get a program
// without them because a software driver runs a branch's body on every pixel whichever way it goes,
// and most of the board is plain.
inline constexpr char kMeshVertexBody[] = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iNormal0;
layout(location = 8) in vec4 iNormal1;
layout(location = 9) in vec4 iNormal2;
layout(location = 10) in vec4 iColor;
layout(location = 11) in vec4 iPattern;
uniform mat4 uViewProjection;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform float uLit;
out vec3 vColor;
flat out float vAlpha;
#ifdef STRIPES
out vec2 vUv;
flat out vec3 vPattern;
#endif
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    gl_Position = uViewProjection * (model * vec4(aPosition, 1.0));
    // Soft shading: wrapped diffuse from one directional light over a sky/ground ambient.
    vec3 n = normalize(mat3(iNormal0.xyz, iNormal1.xyz, iNormal2.xyz) * aNormal);
    float wrap = clamp(dot(n, uToLight) * 0.5 + 0.5, 0.0, 1.0);
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    vec3 shaded = iColor.rgb * (ambient + uLightColor * wrap * wrap);
    vColor = mix(iColor.rgb, shaded, uLit);
    vAlpha = iColor.a;
#ifdef STRIPES
    vUv = aUv;
    vPattern = iPattern.xyz;
#endif
}
)";

// The colour the vertices worked out. A surface with stripes (a belt) darkens chevrons along u,
// panned by the instance's texture offset; the light is a factor on the colour, so darkening the
// lit colour is darkening the surface.
inline constexpr char kMeshFragmentBody[] = R"(
precision highp float; // the belts' pan offset grows with play; half floats would band it
in vec3 vColor;
flat in float vAlpha;
#ifdef STRIPES
in vec2 vUv;
flat in vec3 vPattern;
#endif
out vec4 fragColor;
void main() {
    vec3 base = vColor;
#ifdef STRIPES
    vec2 uv = vUv - vPattern.xy;
    float chevron = fract(uv.x * vPattern.z + abs(uv.y - 0.5) * 0.9);
    base *= mix(1.0, 0.62, smoothstep(0.45, 0.5, chevron) - smoothstep(0.95, 1.0, chevron));
#endif
    fragColor = vec4(base, vAlpha);
}
)";

inline constexpr char kPlain[] = "#version 300 es\n";
inline constexpr char kStriped[] = "#version 300 es\n#define STRIPES\n";

/// Meshes: one instance per renderer, model and normal matrix per instance. The light is worked out
/// per vertex: the board's pieces are small and softly lit, so per-vertex light looks the same, and
/// a software driver spends most of a frame shading fragments.
inline constexpr auto kMeshVertexSource = Join(kPlain, kMeshVertexBody);
inline constexpr const char* kMeshVertex = kMeshVertexSource.data();
/// A plain surface: the colour the vertices worked out.
inline constexpr auto kMeshFragmentSource = Join(kPlain, kMeshFragmentBody);
inline constexpr const char* kMeshFragment = kMeshFragmentSource.data();
/// Meshes with chevron stripes (instances whose stripe count is above 0).
inline constexpr auto kStripedMeshVertexSource = Join(kStriped, kMeshVertexBody);
inline constexpr const char* kStripedMeshVertex = kStripedMeshVertexSource.data();
/// A striped surface: the chevrons panned along u.
inline constexpr auto kStripedMeshFragmentSource = Join(kStriped, kMeshFragmentBody);
inline constexpr const char* kStripedMeshFragment = kStripedMeshFragmentSource.data();

/// World sprites: positions already in world space.
inline constexpr const char* kSpriteVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aSmoothing;
uniform mat4 uViewProjection;
out vec2 vUv;
flat out vec4 vColor;
flat out float vSmoothing;
void main() {
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
    vUv = aUv;
    vColor = aColor;
    vSmoothing = aSmoothing;
}
)";

/// A glyph from the distance-field atlas, in the world or on the UI: an edge about one screen pixel
/// soft at any size. How far the field moves per pixel comes with the glyph's vertices, worked out from
/// its size on screen: fwidth would cost a software driver more than the texture fetch.
inline constexpr const char* kGlyphFragment = R"(#version 300 es
precision mediump float;
in highp vec2 vUv;
flat in vec4 vColor;
flat in float vSmoothing;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
    float d = texture(uAtlas, vUv).r;
    fragColor = vec4(vColor.rgb, vColor.a * smoothstep(0.5 - vSmoothing, 0.5 + vSmoothing, d));
}
)";

/// A soft round particle.
inline constexpr const char* kSpriteParticleFragment = R"(#version 300 es
precision mediump float;
in highp vec2 vUv;
flat in vec4 vColor;
out vec4 fragColor;
void main() {
    float r = length(vUv * 2.0 - 1.0);
    fragColor = vec4(vColor.rgb, vColor.a * (1.0 - smoothstep(0.55, 1.0, r)));
}
)";

/// UI: canvas units mapped to clip space by one scale and offset. A glyph's smoothing is aShape.x.
inline constexpr const char* kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aOutline;
layout(location = 4) in vec4 aShape;
uniform vec4 uCanvasToClip;
out vec2 vUv;
flat out vec4 vColor;
flat out vec4 vOutline;
flat out vec4 vShape;
flat out float vSmoothing;
void main() {
    gl_Position = vec4(aPosition * uCanvasToClip.xy + uCanvasToClip.zw, 0.0, 1.0);
    vUv = aUv;
    vColor = aColor;
    vOutline = aOutline;
    vShape = aShape;
    vSmoothing = aShape.x;
}
)";

/// A UI shape: aShape = (half width, half height, corner radius, outline width) in pixels, uv the pixel
/// offset from the centre.
inline constexpr const char* kUiShapeFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
flat in vec4 vColor;
flat in vec4 vOutline;
flat in vec4 vShape;
out vec4 fragColor;
void main() {
    vec2 half_ = vShape.xy;
    float radius = min(vShape.z, min(half_.x, half_.y));
    vec2 q = abs(vUv) - half_ + vec2(radius);
    float dist = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
    float coverage = clamp(0.5 - dist, 0.0, 1.0);
    vec4 color = vColor;
    if (vShape.w > 0.0) {
        float fill = clamp(0.5 - (dist + vShape.w), 0.0, 1.0);
        color = mix(vec4(vOutline.rgb, vOutline.a * vColor.a), vColor, fill);
    }
    fragColor = vec4(color.rgb, color.a * coverage);
}
)";

} // namespace orbisk::shaders
