#pragma once
// Draws a running scene with OpenGL ES 3.0 (desktop GL ES and WebGL 2 alike).
//
// A frame is drawn from the main camera: every visible MeshRenderer on the
// camera's layers (opaque ones grouped by mesh and drawn instanced, see-
// through ones back to front), then world labels and particles; then each
// overlay camera of the main camera's stack the same way over a cleared
// depth buffer; then the UI canvases, each in one batch.
//
// By default a frame goes straight into the window's framebuffer: every
// extra full-screen pass costs as much as drawing the board on a software
// driver. A frame is drawn into a target of the renderer's own only when it
// must be: multisampled (resolved once), read back for a screenshot, or
// drawn at another size than the window's (Present scales it to fit).
//
// All per-frame lists live in the renderer and keep their capacity, and GPU
// buffers only grow, so once a scene has shown its busiest frame a frame
// allocates nothing. Needs a current GL context for its whole life.

#include "platform/gl/GlBuffer.h"
#include "platform/gl/GlShader.h"
#include "platform/math/Color.h"
#include "platform/math/Mat4.h"
#include "platform/math/Vec3.h"

#include <GLES3/gl3.h>

#include <tl/expected.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orbisk {

class Camera;
class Engine;
class FontLibrary;
class GlyphAtlas;
class Mesh;
class MeshRenderer;
class ParticleBurst;
class TextLabel;
class UiCanvas;
struct UiElement;

/// What the last frame drew.
struct RenderStats {
    int drawCalls = 0;
    int meshInstances = 0;
    /// Mesh triangles, every instance counted (a software driver sets each one up on the CPU).
    int meshTriangles = 0;
    int glyphs = 0;
    int particles = 0;
    int uiQuads = 0;
};

/// The scene's light: one directional light over a sky/ground ambient.
struct LightSettings {
    /// Direction the light travels (from the light into the scene).
    Vec3 direction{-0.35f, -1.0f, 0.45f};
    Color color{0.78f, 0.76f, 0.72f, 1};
    Color skyAmbient{0.46f, 0.48f, 0.54f, 1};
    Color groundAmbient{0.30f, 0.28f, 0.30f, 1};
};

/// The GL_RENDERER string of the current context (what decides multisampling before a renderer exists).
std::string CurrentDriverName();

/// Where frames go and how they are sampled.
struct RenderOptions {
    /// Samples per pixel; above 1 frames are drawn into an offscreen target and resolved (clamped to what
    /// the driver offers).
    int samples = 1;
    /// Draw into an offscreen target even without multisampling (screenshots, frames scaled to the
    /// window); otherwise frames go straight into the bound window framebuffer.
    bool offscreen = false;
};

/// The game's renderer: world, overlays and UI, into the window or an offscreen target.
class Renderer {
public:
    /// Sends the renderer's programs to the driver, to compile while start-up goes on (the web page
    /// does this before it reads its saves); `Create` takes them.
    static GlShader::Batch StartPrograms();
    /// Builds shaders (or finishes `programs`, from StartPrograms in the same context), buffers and the
    /// glyph atlas texture; the error is the driver's message.
    static tl::expected<std::unique_ptr<Renderer>, std::string>
    Create(FontLibrary& fonts, const RenderOptions& options = {}, GlShader::Batch* programs = nullptr);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// The scene's light.
    LightSettings light;
    /// Clear colour when the scene has no main camera.
    Color emptyColor{0.08f, 0.09f, 0.12f, 1};

    /// Draws the engine's scene at the size of its Screen.
    void Render(Engine& engine);
    /// Shows the last frame in the default framebuffer of `width` x `height` pixels: an offscreen frame is
    /// copied (scaled to fit); a frame drawn straight into the window is there already.
    void Present(int width, int height);
    /// Reads the last frame as RGBA rows from the top (from the window's back buffer when drawn straight
    /// into it: call before the swap); false when nothing was drawn yet.
    bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height);

    /// Counts of the last frame.
    const RenderStats& Stats() const { return stats_; }
    /// Samples per pixel of the frames (1 without multisampling), the window's own when drawing into it.
    int Samples() const { return Offscreen() ? samples_ : windowSamples_; }
    /// True when frames go into an offscreen target rather than straight into the window.
    bool Offscreen() const { return offscreen_ || samples_ > 1; }
    /// The driver's name for itself (GL_RENDERER).
    const std::string& DriverName() const { return driverName_; }

private:
    struct Instance {
        float model[16];
        float normal[12];
        float color[4];
        /// Texture offset (u, v), stripe count along u (0: a plain surface), unused.
        float pattern[4];
    };
    struct DrawItem {
        const MeshRenderer* renderer;
        float depth;
        bool transparent;
        bool striped;
    };
    // A mesh program and where its uniforms are.
    struct MeshProgram {
        GlShader shader;
        GLint viewProjection = -1, toLight = -1, lightColor = -1, sky = -1, ground = -1, lit = -1;
    };
    struct GpuMesh {
        std::shared_ptr<const Mesh> mesh;
        GLuint vao = 0, vertices = 0, indices = 0;
        GLsizei indexCount = 0;
        std::uint64_t lastUsed = 0;
    };
    struct SpriteVertex {
        float x, y, z, u, v;
        std::uint8_t rgba[4];
        // A glyph's smoothing (see GlyphSmoothing); unused by particles.
        float smoothing;
    };
    // Consecutive quads of a batch that one program draws.
    struct QuadRun {
        std::uint32_t first = 0, count = 0;
        bool glyph = false;
    };
    struct UiVertex {
        float x, y, u, v;
        std::uint8_t rgba[4];
        std::uint8_t outline[4];
        float shape[4];
    };

    Renderer(FontLibrary& fonts, const RenderOptions& options);
    tl::expected<void, std::string> Init(GlShader::Batch* started);
    void EnsureTarget(int width, int height);
    void DestroyTarget();
    // Rasterises glyphs for a few milliseconds while the atlas is incomplete.
    void DrawAtlasWork();
    // Uploads the atlas rows that glyphs were rasterised into (the atlas texture is bound).
    void UploadAtlasChanges();
    // The framebuffer holding the finished frame: the window's, the target's, or the resolved one.
    GLuint FrameFbo() const;
    void EnsureQuadIndices(std::size_t quads);
    GpuMesh& MeshFor(const std::shared_ptr<const Mesh>& mesh);
    void ReleaseUnusedMeshes();

    void DrawCamera(Engine& engine, Camera& camera);
    void DrawMeshes(Camera& camera, const Mat4& viewProjection);
    void DrawSprites(Camera& camera, const Mat4& viewProjection);
    void AddWorldLabel(TextLabel& label, const Mat4& viewProjection);
    void AddParticles(const ParticleBurst& burst, Vec3 right, Vec3 up);
    void DrawUi(Engine& engine);
    void AddUiImage(const UiElement& e, float pixelsPerUnit);
    void AddUiLabel(const UiElement& e, TextLabel& label, float pixelsPerUnit);
    void AddSpriteQuad(const Vec3 corners[4], float u0, float v0, float u1, float v1, Color color,
                       float smoothing, bool glyph);
    static void NoteQuad(std::vector<QuadRun>& runs, bool glyph);
    // Draws a batch's runs from the bound vertex array, each with its kind's program (already set up).
    void DrawRuns(const std::vector<QuadRun>& runs, GLuint glyphProgram, GLuint otherProgram);

    FontLibrary& fonts_;
    // Looks up the uniforms of a linked mesh program.
    static void FindMeshUniforms(MeshProgram& program);
    // Sets the camera's and the light's uniforms of a mesh program (made current).
    void UseMeshProgram(const MeshProgram& program, const Mat4& viewProjection);

    MeshProgram plainMesh_, stripedMesh_;
    GlShader spriteGlyphShader_, particleShader_, uiShapeShader_, uiGlyphShader_;
    GLint spriteGlyphViewProjection_ = -1, particleViewProjection_ = -1;
    GLint uiShapeCanvasToClip_ = -1, uiGlyphCanvasToClip_ = -1;
    GLuint atlasTexture_ = 0;
    GlyphAtlas* atlas_ = nullptr;
    GLuint spriteVao_ = 0, uiVao_ = 0;
    GlBuffer instanceBuffer_{GL_ARRAY_BUFFER};
    GlBuffer spriteBuffer_{GL_ARRAY_BUFFER};
    GlBuffer uiBuffer_{GL_ARRAY_BUFFER};
    GlBuffer quadIndexBuffer_{GL_ELEMENT_ARRAY_BUFFER};
    std::size_t quadIndexCapacity_ = 0;

    // Offscreen target: colour and depth, multisampled ones resolved into `resolve*`.
    int targetWidth_ = 0, targetHeight_ = 0, samples_ = 1;
    bool offscreen_ = false;
    GLuint drawFbo_ = 0, drawColor_ = 0, drawDepth_ = 0, resolveFbo_ = 0, resolveColor_ = 0;
    // The last frame's size, wherever it went.
    int frameWidth_ = 0, frameHeight_ = 0;
    int windowSamples_ = 0;
    std::string driverName_;
    bool hasFrame_ = false;

    // Per-frame lists, reused.
    std::vector<MeshRenderer*> meshRenderers_;
    std::vector<TextLabel*> labels_;
    std::vector<ParticleBurst*> bursts_;
    std::vector<UiCanvas*> canvases_;
    std::vector<Camera*> cameras_;
    std::vector<DrawItem> items_;
    std::vector<Instance> instances_;
    std::vector<SpriteVertex> sprites_;
    std::vector<QuadRun> spriteRuns_;
    std::vector<UiVertex> ui_;
    std::vector<QuadRun> uiRuns_;
    std::vector<std::uint32_t> quadIndices_;
    std::vector<GpuMesh> meshes_;
    std::uint64_t frame_ = 0;
    RenderStats stats_;
};

} // namespace orbisk
