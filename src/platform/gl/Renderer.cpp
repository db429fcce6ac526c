/*
 * Draws a scene with OpenGL ES: each frame it gathers the scene's components, draws the main
 * camera and its overlay cameras, and lays the UI on top. Meshes are sorted and drawn instanced,
 * while particles, text and UI shapes become quads built on the CPU, which share one index buffer
 * and are drawn in runs of one program. Glyphs come from a distance-field atlas that fills up over
 * the frames and is uploaded row by row. Init must succeed before Render is called, and Present
 * and ReadPixels do nothing until Render has finished a frame. The GL calls need the renderer's
 * context to be current, down to the destructor.
 */
#include "platform/gl/Renderer.h"

#include "platform/engine/Engine.h"
#include "platform/gl/Shaders.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleBurst.h"
#include "platform/scene/Transform.h"
#include "platform/text/FontLibrary.h"
#include "platform/text/TextLabel.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiImage.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <functional>
#include <numbers>
#include <optional>

namespace orbisk {

namespace {

// Meshes nobody drew for this many frames give their GPU copy back.
constexpr std::uint64_t kMeshGraceFrames = 120;
// Time a frame spends rasterising glyphs while the atlas is incomplete (the logo's few seconds).
constexpr double kAtlasMsPerFrame = 6.0;
// The least smoothing a glyph gets: its edge never turns into a hard step, however large it is.
constexpr float kMinGlyphSmoothing = 1e-3f;
// A mat4 or mat3 instance attribute is one vec4 attribute per column.
constexpr std::size_t kColumnBytes = 4 * sizeof(float);
// The renderer's programs, in the order of the shaders Init fills.
constexpr GlShader::Source kPrograms[] = {
    {"mesh shader", shaders::kMeshVertex, shaders::kMeshFragment},
    {"striped mesh shader", shaders::kStripedMeshVertex, shaders::kStripedMeshFragment},
    {"world glyph shader", shaders::kSpriteVertex, shaders::kGlyphFragment},
    {"particle shader", shaders::kSpriteVertex, shaders::kSpriteParticleFragment},
    {"UI shape shader", shaders::kUiVertex, shaders::kUiShapeFragment},
    {"UI glyph shader", shaders::kUiVertex, shaders::kGlyphFragment},
};

// Clamps before scaling, so a colour outside 0..1 saturates instead of wrapping round in the byte.
// Halves round up: 0.5 gives 127.5 and so 128.
std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

void PackColor(Color c, std::uint8_t out[4]) {
    out[0] = ToByte(c.r);
    out[1] = ToByte(c.g);
    out[2] = ToByte(c.b);
    out[3] = ToByte(c.a);
}

// Columns of the inverse transpose of the model's 3x3 part: normals stay
// perpendicular to surfaces under non-uniform scale (a flattened tile).
void NormalMatrix(const Mat4& m, float out[12]) {
    // Takes a, b and c as the columns of the 3x3 part; the translation in the fourth column must
    // not affect normals.
    const Vec3 a{m.At(0, 0), m.At(1, 0), m.At(2, 0)};
    const Vec3 b{m.At(0, 1), m.At(1, 1), m.At(2, 1)};
    const Vec3 c{m.At(0, 2), m.At(1, 2), m.At(2, 2)};
    // The inverse transpose has the columns b x c, c x a and a x b, divided by the determinant.
    // For a scale of (2, 1, 1) the determinant is 2 and b x c is (1, 0, 0), so the first column
    // becomes (0.5, 0, 0), while the other two stay unit vectors.
    const Vec3 bc = Cross(b, c), ca = Cross(c, a), ab = Cross(a, b);
    const float det = Dot(a, bc);
    // A model flattened to nothing on some axis has no inverse. It gets zero normals here, instead
    // of infinities or NaN going into the instance buffer.
    const float inv = std::fabs(det) > 1e-12f ? 1.0f / det : 0.0f;
    const Vec3 cols[3] = {bc * inv, ca * inv, ab * inv};
    for (int i = 0; i < 3; ++i) {
        out[i * 4 + 0] = cols[i].x;
        out[i * 4 + 1] = cols[i].y;
        out[i * 4 + 2] = cols[i].z;
        // Padding: it makes every column four floats wide, the kColumnBytes step by which
        // DrawMeshes places the attributes.
        out[i * 4 + 3] = 0;
    }
}

// How far the distance field moves per screen pixel on a glyph drawn `emPixels` pixels to the em: what
// fwidth would give, taken over every direction an edge may run (|cos| + |sin| averages 4/pi).
float GlyphSmoothing(float emPixels) {
    constexpr float kMeanAbsCosPlusSin = 4.0f / std::numbers::pi_v<float>;
    // The field's whole range covers DistanceRangeEm() * emPixels screen pixels. If that comes to
    // 4 pixels, one pixel moves the field by 1.273 / 4, about 0.318. The floor under emPixels
    // keeps a label scaled to nothing from dividing by zero.
    const float perPixel = kMeanAbsCosPlusSin / (GlyphAtlas::DistanceRangeEm() * std::max(emPixels, 1e-3f));
    return std::max(perPixel, kMinGlyphSmoothing);
}

// Where a world point lands in a `width` x `height` frame, in pixels.
Vec2 ToPixels(const Mat4& viewProjection, Vec3 p, int width, int height) {
    // Multiplies by rows 0, 1 and 3 only; the depth row has no use for a position in pixels.
    const float x = viewProjection.At(0, 0) * p.x + viewProjection.At(0, 1) * p.y +
                    viewProjection.At(0, 2) * p.z + viewProjection.At(0, 3);
    const float y = viewProjection.At(1, 0) * p.x + viewProjection.At(1, 1) * p.y +
                    viewProjection.At(1, 2) * p.z + viewProjection.At(1, 3);
    const float w = viewProjection.At(3, 0) * p.x + viewProjection.At(3, 1) * p.y +
                    viewProjection.At(3, 2) * p.z + viewProjection.At(3, 3);
    // A point in the camera's own plane has a w near zero and no place on screen. It lands in the
    // middle of the frame, so the lengths measured from it stay finite.
    const float inv = std::fabs(w) > 1e-6f ? 1.0f / w : 0.0f;
    // Moves -1..1 to 0..size: with x / w = 0.5 in a frame 800 wide, the result is 0.75 * 800 =
    // 600.
    return {(x * inv * 0.5f + 0.5f) * static_cast<float>(width),
            (y * inv * 0.5f + 0.5f) * static_cast<float>(height)};
}

// Splits labels between the two text paths: DrawSprites leaves out those whose object has a
// UiRect, because DrawUi reaches them through their canvas. Without the test such a label could be
// drawn in the world as well.
bool IsUiLabel(const TextLabel& label) { return label.Owner().GetComponent<UiRect>() != nullptr; }

} // namespace

std::string CurrentDriverName() {
    // glGetString returns null when it fails, for instance without a current context, and a
    // std::string must not be built from null.
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? std::string(name) : std::string();
}

// Raises a sample count of zero or less to 1. The upper limit has to wait for Init, which asks the
// driver for it.
Renderer::Renderer(FontLibrary& fonts, const RenderOptions& options)
    : fonts_(fonts), samples_(std::max(options.samples, 1)), offscreen_(options.offscreen) {}

// Lets a caller send the compiles early, do other work and hand the batch to Create later. The
// batch keeps a view of its sources, which is fine here since kPrograms lives as long as the
// program runs.
GlShader::Batch Renderer::StartPrograms() { return GlShader::Batch::Start(kPrograms); }

// Construction has two steps because the GL set-up can fail and has to report why. On failure `r`
// is destroyed on return, and ~Renderer gives back what Init had made up to then.
tl::expected<std::unique_ptr<Renderer>, std::string>
Renderer::Create(FontLibrary& fonts, const RenderOptions& options, GlShader::Batch* programs) {
    std::unique_ptr<Renderer> r(new Renderer(fonts, options));
    auto ok = r->Init(programs);
    if (!ok) return tl::unexpected(ok.error());
    return r;
}

tl::expected<void, std::string> Renderer::Init(GlShader::Batch* started) {
    // Holds a batch only when the caller brought none. It lives until Init returns, and its
    // destructor then deletes the shader objects, which the linked programs no longer need.
    std::optional<GlShader::Batch> own;
    if (!started) started = &own.emplace(StartPrograms());
    // Finish fills these by position, so the order must match kPrograms entry by entry. A swapped
    // pair would raise no error here, but meshes or quads would be drawn with the wrong program.
    GlShader* const built[] = {&plainMesh_.shader, &stripedMesh_.shader, &spriteGlyphShader_,
                               &particleShader_,   &uiShapeShader_,      &uiGlyphShader_};
    // This is where the driver is waited for. Uniform locations exist only in a linked program, so
    // the lookups below have to come after it.
    if (auto ok = started->Finish(built); !ok) return tl::unexpected(ok.error());
    FindMeshUniforms(plainMesh_);
    FindMeshUniforms(stripedMesh_);
    spriteGlyphViewProjection_ = spriteGlyphShader_.Uniform("uViewProjection");
    particleViewProjection_ = particleShader_.Uniform("uViewProjection");
    uiShapeCanvasToClip_ = uiShapeShader_.Uniform("uCanvasToClip");
    uiGlyphCanvasToClip_ = uiGlyphShader_.Uniform("uCanvasToClip");
    // The glyph programs read the atlas from texture unit 0, always.
    for (const GlShader* glyphs : {&spriteGlyphShader_, &uiGlyphShader_}) {
        // glUniform1i writes to the program in use, so each one has to be made current first. The
        // value stays with the program, which is why the draw code does not set it again.
        glUseProgram(glyphs->Program());
        glUniform1i(glyphs->Uniform("uAtlas"), 0);
    }
    glUseProgram(0);

    // The glyph atlas: one channel, filtered. It may still be empty: glyphs are rasterised as frames
    // need them and a few each frame until all are (see DrawAtlasWork), and their rows uploaded.
    atlas_ = &fonts_.PlannedAtlas();
    GlyphAtlas& atlas = *atlas_;
    // The upload below sends the whole atlas, with any rows already marked as changed. Clearing
    // the marks keeps UploadAtlasChanges from sending those rows a second time.
    atlas.ClearChanged();
    glGenTextures(1, &atlasTexture_);
    glBindTexture(GL_TEXTURE_2D, atlasTexture_);
    // Rows of one-byte pixels are packed without gaps. With GL's default alignment of 4, an atlas
    // whose width is not a multiple of 4 would be read skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.Width(), atlas.Height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                 atlas.Pixels().data());
    // The texture has a single level. GL's default minifying filter expects mipmaps, and without
    // this setting the texture would count as incomplete and could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    // Sprite and UI batches: one vertex buffer each, sharing the quad index buffer.
    EnsureQuadIndices(1024);
    glGenVertexArrays(1, &spriteVao_);
    glBindVertexArray(spriteVao_);
    // With zero bytes Upload only binds: there is nothing to allocate or copy. The storage comes
    // with the first real batch.
    spriteBuffer_.Upload(nullptr, 0);
    // glVertexAttribPointer records the array buffer bound at that moment, so this has to precede
    // the pointers below. Growing the buffer later replaces its storage but keeps its name, so the
    // VAO stays valid.
    spriteBuffer_.Bind();
    const auto sv = static_cast<GLsizei>(sizeof(SpriteVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sv,
                          reinterpret_cast<const void*>(offsetof(SpriteVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sv,
                          reinterpret_cast<const void*>(offsetof(SpriteVertex, u)));
    glEnableVertexAttribArray(2);
    // GL_TRUE turns the bytes 0..255 back into 0..1 for the shader, undoing ToByte.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sv,
                          reinterpret_cast<const void*>(offsetof(SpriteVertex, rgba)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sv,
                          reinterpret_cast<const void*>(offsetof(SpriteVertex, smoothing)));
    // The element buffer binding is stored in the VAO bound now, so this must happen before
    // another VAO is bound.
    quadIndexBuffer_.Bind();

    glGenVertexArrays(1, &uiVao_);
    glBindVertexArray(uiVao_);
    uiBuffer_.Bind();
    const auto uv = static_cast<GLsizei>(sizeof(UiVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, uv, reinterpret_cast<const void*>(offsetof(UiVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, uv, reinterpret_cast<const void*>(offsetof(UiVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, uv,
                          reinterpret_cast<const void*>(offsetof(UiVertex, rgba)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, uv,
                          reinterpret_cast<const void*>(offsetof(UiVertex, outline)));
    glEnableVertexAttribArray(4);
    // `shape` means different things to the two UI programs: AddUiImage stores half width, half
    // height, corner radius and outline width in pixels, while AddUiLabel puts the glyph smoothing
    // in the first float and zeros in the rest.
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, uv,
                          reinterpret_cast<const void*>(offsetof(UiVertex, shape)));
    quadIndexBuffer_.Bind();
    glBindVertexArray(0);

    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // A request for 8 samples on a driver that offers 4 becomes 4. The inner max keeps the upper
    // bound from falling below the lower one, which std::clamp does not allow.
    samples_ = std::clamp(samples_, 1, std::max(static_cast<int>(maxSamples), 1));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLint windowSamples = 0;
    // GL_SAMPLES describes the framebuffer bound at the time, hence the bind of the window's
    // framebuffer just above. A window without multisampling reports 0, which is stored as 1.
    glGetIntegerv(GL_SAMPLES, &windowSamples);
    windowSamples_ = std::max(static_cast<int>(windowSamples), 1);
    driverName_ = CurrentDriverName();
    // GL keeps an error flag until it is read, so this one check covers all the calls above. It
    // also picks up an error left unread from before Init.
    if (glGetError() != GL_NO_ERROR)
        return tl::unexpected(std::string("the GL driver refused the renderer's set-up"));
    return {};
}

// Both mesh programs use the same uniform names, but locations belong to a program and may differ,
// so each keeps its own set. A name the driver dropped gives -1, and setting location -1 is
// silently ignored by GL.
void Renderer::FindMeshUniforms(MeshProgram& p) {
    p.viewProjection = p.shader.Uniform("uViewProjection");
    p.toLight = p.shader.Uniform("uToLight");
    p.lightColor = p.shader.Uniform("uLightColor");
    p.sky = p.shader.Uniform("uSkyAmbient");
    p.ground = p.shader.Uniform("uGroundAmbient");
    p.lit = p.shader.Uniform("uLit");
}

// Makes a mesh program current and sends what stays the same for a whole camera pass. `uLit` is
// left out because it changes from group to group; DrawMeshes sets it before each draw.
void Renderer::UseMeshProgram(const MeshProgram& program, const Mat4& viewProjection) {
    glUseProgram(program.shader.Program());
    // GL_FALSE means no transposing: `m` has to hold the matrix column by column, as GL reads it.
    glUniformMatrix4fv(program.viewProjection, 1, GL_FALSE, viewProjection.m);
    // The light stores the direction it shines in, while the shader wants the way towards it: a
    // light shining down, (0, -1, 0), is sent as (0, 1, 0).
    const Vec3 toLight = Normalized(-light.direction);
    glUniform3f(program.toLight, toLight.x, toLight.y, toLight.z);
    glUniform3f(program.lightColor, light.color.r, light.color.g, light.color.b);
    glUniform3f(program.sky, light.skyAmbient.r, light.skyAmbient.g, light.skyAmbient.b);
    glUniform3f(program.ground, light.groundAmbient.r, light.groundAmbient.g, light.groundAmbient.b);
}

// Only raw GL names are deleted here; the GlShader and GlBuffer members free theirs in their own
// destructors, which run after this body.
Renderer::~Renderer() {
    DestroyTarget();
    for (GpuMesh& m : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vertices);
        glDeleteBuffers(1, &m.indices);
    }
    glDeleteVertexArrays(1, &spriteVao_);
    glDeleteVertexArrays(1, &uiVao_);
    glDeleteTextures(1, &atlasTexture_);
}

// GL ignores the name 0 when deleting, so this also works when no target was built or when it has
// no resolve part. Zeroing names and size afterwards makes a second call harmless and forces
// EnsureTarget to build anew.
void Renderer::DestroyTarget() {
    glDeleteFramebuffers(1, &drawFbo_);
    glDeleteFramebuffers(1, &resolveFbo_);
    glDeleteRenderbuffers(1, &drawColor_);
    glDeleteRenderbuffers(1, &drawDepth_);
    glDeleteRenderbuffers(1, &resolveColor_);
    drawFbo_ = resolveFbo_ = drawColor_ = drawDepth_ = resolveColor_ = 0;
    targetWidth_ = targetHeight_ = 0;
}

void Renderer::EnsureTarget(int width, int height) {
    // Renderbuffers cannot be resized in place, so a new frame size means a full rebuild; an
    // unchanged size costs only this comparison.
    if (width == targetWidth_ && height == targetHeight_ && drawFbo_) return;
    DestroyTarget();
    targetWidth_ = width;
    targetHeight_ = height;
    // Builds the framebuffer that is drawn into, with colour and depth of equal sample count, and
    // leaves it bound so that its completeness can be checked. A count of 0 asks for plain
    // single-sampled storage.
    auto build = [&](int samples) {
        glGenFramebuffers(1, &drawFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
        glGenRenderbuffers(1, &drawColor_);
        glBindRenderbuffer(GL_RENDERBUFFER, drawColor_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, drawColor_);
        glGenRenderbuffers(1, &drawDepth_);
        glBindRenderbuffer(GL_RENDERBUFFER, drawDepth_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, drawDepth_);
        return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    };
    // Some drivers list samples they cannot give for this size; fall back to none.
    if (!build(samples_ > 1 ? samples_ : 0)) {
        // The second build overwrites these names, so the objects of the first try must go now or
        // they would leak.
        glDeleteFramebuffers(1, &drawFbo_);
        glDeleteRenderbuffers(1, &drawColor_);
        glDeleteRenderbuffers(1, &drawDepth_);
        // The fallback lasts: later resizes ask for no samples either, and Render and FrameFbo
        // then leave out the resolve step.
        samples_ = 1;
        offscreen_ = true; // the target asked for, without the samples
        build(0);
    }
    // A single-sampled target is read directly; only samples need a resolve.
    if (samples_ > 1) {
        // The resolve target has no depth buffer because only colour is copied into it.
        glGenFramebuffers(1, &resolveFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
        glGenRenderbuffers(1, &resolveColor_);
        glBindRenderbuffer(GL_RENDERBUFFER, resolveColor_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor_);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// The framebuffer that holds the finished picture: 0, the window's own, when drawing goes straight
// there; otherwise the resolved copy if there are samples, or the draw target itself.
GLuint Renderer::FrameFbo() const {
    if (!Offscreen()) return 0;
    return samples_ > 1 ? resolveFbo_ : drawFbo_;
}

// Makes sure the shared index buffer covers `quads` quads. It leaves no VAO bound when it grows,
// so DrawSprites and DrawUi call it before they bind theirs.
void Renderer::EnsureQuadIndices(std::size_t quads) {
    if (quads <= quadIndexCapacity_) return;
    // At least doubles, so a slowly growing batch rarely rebuilds the list: from 1024, a need for
    // 1100 gives 2048, and a need for 3000 gives exactly 3000.
    std::size_t capacity = std::max(quads, quadIndexCapacity_ * 2);
    quadIndices_.resize(capacity * 6);
    for (std::size_t q = 0; q < capacity; ++q) {
        // Quad 2 starts at vertex 8 and gets the indices 8, 9, 10, 8, 10, 11. They are 32 bits
        // wide because a batch may hold more than 65536 vertices.
        const auto base = static_cast<std::uint32_t>(q * 4);
        // Corners come in the order 0 lower-left, 1 lower-right, 2 upper-right, 3 upper-left.
        const std::uint32_t quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
        std::copy(quad, quad + 6, quadIndices_.begin() + static_cast<std::ptrdiff_t>(q * 6));
    }
    // The element buffer is part of each VAO's state: bind it where it is used.
    glBindVertexArray(0);
    quadIndexBuffer_.Upload(quadIndices_.data(), quadIndices_.size() * sizeof(std::uint32_t));
    quadIndexCapacity_ = capacity;
}

// Finds the GPU copy of a mesh by address, or uploads one, and stamps it with the current frame so
// it stays alive. Two meshes with equal content get two copies. Use the returned reference at
// once: ReleaseUnusedMeshes moves entries about.
Renderer::GpuMesh& Renderer::MeshFor(const std::shared_ptr<const Mesh>& mesh) {
    for (GpuMesh& m : meshes_)
        if (m.mesh.get() == mesh.get()) {
            m.lastUsed = frame_;
            return m;
        }
    GpuMesh m;
    m.mesh = mesh;
    m.lastUsed = frame_;
    m.indexCount = static_cast<GLsizei>(mesh->Indices().size());
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->Vertices().size() * sizeof(MeshVertex)),
                 mesh->Vertices().data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, u)));
    glGenBuffers(1, &m.indices);
    // The VAO is still bound, so it remembers this element buffer and a draw needs only the VAO.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh->Indices().size() * sizeof(std::uint16_t)),
                 mesh->Indices().data(), GL_STATIC_DRAW);
    // Attributes 3 to 11 advance once per instance: 3 to 6 hold the model matrix, 7 to 9 the
    // normal matrix, 10 the colour and 11 the pattern. Their pointers are not set here, since
    // DrawMeshes aims them at a different part of the instance buffer for each group.
    for (GLuint a = 3; a <= 11; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    meshes_.push_back(std::move(m));
    return meshes_.back();
}

void Renderer::ReleaseUnusedMeshes() {
    for (std::size_t i = 0; i < meshes_.size();) {
        GpuMesh& m = meshes_[i];
        // Render calls this on every 120th frame. At frame 240 a mesh last drawn in frame 120
        // goes, while one drawn in frame 121 is 119 frames old and stays until frame 360.
        if (frame_ - m.lastUsed < kMeshGraceFrames) {
            ++i;
            continue;
        }
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vertices);
        glDeleteBuffers(1, &m.indices);
        // Fills the gap with the last entry instead of shifting the rest. `i` stays where it is,
        // so the entry moved in is checked next.
        m = std::move(meshes_.back());
        meshes_.pop_back();
    }
}

// Sends the atlas rows that changed since the last upload to the texture. The atlas texture must
// be bound to the active unit, as both callers see to.
void Renderer::UploadAtlasChanges() {
    int first = 0, end = 0;
    atlas_->ChangedRows(first, end);
    if (first == end) return;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Whole rows from `first` up to but not including `end`: for 10 and 14, four rows are read,
    // starting 10 * width bytes into the pixels.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, atlas_->Width(), end - first, GL_RED, GL_UNSIGNED_BYTE,
                    atlas_->Pixels().data() +
                        static_cast<std::size_t>(first) * static_cast<std::size_t>(atlas_->Width()));
    atlas_->ClearChanged();
}

void Renderer::DrawAtlasWork() {
    if (atlas_->Complete()) return;
    const auto start = std::chrono::steady_clock::now();
    // The condition does the work: each pass checks the clock and then rasterises one glyph,
    // ending when the time is used up or nothing is left. The clock is read only between glyphs,
    // so the last one may run over the limit.
    while (std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() <
               kAtlasMsPerFrame &&
           atlas_->RasterizeNext()) {
    }
}

void Renderer::Render(Engine& engine) {
    // Comes first because MeshFor stamps meshes with this number and ReleaseUnusedMeshes measures
    // their age by it.
    ++frame_;
    DrawAtlasWork();
    stats_ = {};
    const Screen& screen = engine.GetScreen();
    frameWidth_ = screen.Width();
    frameHeight_ = screen.Height();
    if (Offscreen()) EnsureTarget(frameWidth_, frameHeight_);
    glBindFramebuffer(GL_FRAMEBUFFER, Offscreen() ? drawFbo_ : 0);
    glViewport(0, 0, frameWidth_, frameHeight_);
    // glClear obeys the depth mask and the scissor test, so both are reset before it; with the
    // mask off, the last frame's depth would remain.
    glDepthMask(GL_TRUE);
    glDisable(GL_SCISSOR_TEST);

    Scene& scene = engine.GetScene();
    // The components are gathered once per frame and shared by all the cameras, each of which
    // picks out what its layers show.
    meshRenderers_.clear();
    scene.FindComponents(meshRenderers_);
    labels_.clear();
    scene.FindComponents(labels_);
    bursts_.clear();
    scene.FindComponents(bursts_);

    Camera* main = Camera::Main(scene, cameras_);
    // Without a main camera the frame is still cleared, to `emptyColor`, and the UI is still
    // drawn.
    const Color clear = main ? main->backgroundColor : emptyColor;
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (main) {
        DrawCamera(engine, *main);
        for (const Ref<Camera>& overlay : main->OverlayStack()) {
            Camera* cam = overlay.Get();
            if (!cam || !cam->IsActiveAndEnabled()) continue;
            glDepthMask(GL_TRUE);
            // Clears depth but not colour: an overlay camera draws over the picture so far, and
            // nothing drawn earlier can hide its meshes.
            glClear(GL_DEPTH_BUFFER_BIT);
            DrawCamera(engine, *cam);
        }
    }
    DrawUi(engine);

    // Resolve the samples once; presenting and screenshots read the result.
    if (Offscreen() && samples_ > 1) {
        // Source and destination must have the same size when samples are resolved. Both were made
        // by the same EnsureTarget call, so they do.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
        glBlitFramebuffer(0, 0, targetWidth_, targetHeight_, 0, 0, targetWidth_, targetHeight_,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    hasFrame_ = true;
    if (frame_ % kMeshGraceFrames == 0) ReleaseUnusedMeshes();
}

void Renderer::DrawCamera(Engine& /*engine*/, Camera& camera) {
    const Mat4 viewProjection = camera.ViewProjectionMatrix();
    // Meshes go first because they fill the depth buffer that the sprites are then tested against.
    DrawMeshes(camera, viewProjection);
    DrawSprites(camera, viewProjection);
}

void Renderer::DrawMeshes(Camera& camera, const Mat4& viewProjection) {
    items_.clear();
    const Vec3 eye = camera.GetTransform().Position();
    const Vec3 forward = camera.GetTransform().Forward();
    for (const MeshRenderer* r : meshRenderers_) {
        if (!r->ShouldDraw() || !camera.DrawsLayer(r->layer)) continue;
        const Vec3 p = r->GetTransform().Position();
        // Depth is the distance along the view direction, not the straight line to the eye:
        // looking along +z from the origin, a mesh at (3, 0, 4) has depth 4, not 5. Alpha just
        // below 1 still counts as opaque, so such a mesh keeps its place in the batches.
        items_.push_back({r, Dot(p - eye, forward), r->GetColor().a<0.999f, r->stripes> 0});
    }
    if (items_.empty()) return;
    // Opaque first, grouped by program, mesh and shading so each group is one instanced
    // draw; see-through ones last, far to near, so they blend over what is behind.
    std::sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.transparent != b.transparent) return !a.transparent;
        if (a.transparent) return a.depth > b.depth;
        if (a.striped != b.striped) return !a.striped;
        // std::less gives unrelated pointers a consistent order, which a plain < does not promise.
        // The order itself means nothing; it only brings equal meshes together.
        if (a.renderer->mesh.get() != b.renderer->mesh.get())
            return std::less<const Mesh*>()(a.renderer->mesh.get(), b.renderer->mesh.get());
        return a.renderer->lit < b.renderer->lit;
    });
    // Instances lie in the same order as the sorted items, so an item's index is also its place in
    // the instance buffer.
    instances_.resize(items_.size());
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const MeshRenderer& r = *items_[i].renderer;
        const Mat4& model = r.GetTransform().LocalToWorld();
        Instance& inst = instances_[i];
        std::copy(model.m, model.m + 16, inst.model);
        NormalMatrix(model, inst.normal);
        const Color c = r.GetColor();
        inst.color[0] = c.r;
        inst.color[1] = c.g;
        inst.color[2] = c.b;
        inst.color[3] = c.a;
        inst.pattern[0] = r.uvOffset.x;
        inst.pattern[1] = r.uvOffset.y;
        inst.pattern[2] = r.stripes;
        inst.pattern[3] = 0;
    }
    // One upload serves all the groups of this camera; the loop below only moves the offsets.
    instanceBuffer_.Upload(instances_.data(), instances_.size() * sizeof(Instance));

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW); // our meshes wind clockwise seen from the front (see Mesh.h)

    const MeshProgram* current = nullptr;
    for (std::size_t begin = 0; begin < items_.size();) {
        const DrawItem& first = items_[begin];
        std::size_t end = begin + 1;
        // A group is a stretch of neighbours that agree on program, mesh and shading. See-through
        // items are sorted by depth alone, so they join only when they happen to be adjacent,
        // which keeps the far-to-near order intact.
        while (end < items_.size() && items_[end].transparent == first.transparent &&
               items_[end].striped == first.striped &&
               items_[end].renderer->mesh.get() == first.renderer->mesh.get() &&
               items_[end].renderer->lit == first.renderer->lit)
            ++end;
        if (first.transparent) {
            glEnable(GL_BLEND);
            // Alpha has its own factors so that coverage adds up properly: 0.5 over an opaque 1.0
            // gives 0.5 + 1.0 * 0.5 = 1.0. With the colour factors it would drop to 0.75 and leave
            // a see-through spot in the frame.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            // See-through meshes are still tested against depth but do not write it, so they
            // cannot cut away things drawn after them.
            glDepthMask(GL_FALSE);
        } else {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        }
        GpuMesh& gpu = MeshFor(first.renderer->mesh);
        glBindVertexArray(gpu.vao);
        // Must be bound before the pointers below, which record it in this mesh's VAO.
        instanceBuffer_.Bind();
        const auto stride = static_cast<GLsizei>(sizeof(Instance));
        // OpenGL ES 3.0 cannot start a draw at a given instance, so the pointers are shifted
        // instead: a group that begins at item 7 reads from byte 7 * sizeof(Instance).
        const std::size_t base = begin * sizeof(Instance);
        for (GLuint col = 0; col < 4; ++col)
            glVertexAttribPointer(
                3 + col, 4, GL_FLOAT, GL_FALSE, stride,
                reinterpret_cast<const void*>(base + offsetof(Instance, model) + col * kColumnBytes));
        for (GLuint col = 0; col < 3; ++col)
            glVertexAttribPointer(
                7 + col, 4, GL_FLOAT, GL_FALSE, stride,
                reinterpret_cast<const void*>(base + offsetof(Instance, normal) + col * kColumnBytes));
        glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + offsetof(Instance, color)));
        glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + offsetof(Instance, pattern)));
        const MeshProgram& program = first.striped ? stripedMesh_ : plainMesh_;
        // `current` starts empty for each camera, so each pass sends its own view matrix and light
        // at least once; after that a program is set up again only when the groups switch.
        if (&program != current) {
            UseMeshProgram(program, viewProjection);
            current = &program;
        }
        glUniform1f(program.lit, first.renderer->lit ? 1.0f : 0.0f);
        // The index type has to match the std::uint16_t indices that MeshFor uploads.
        glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_SHORT, nullptr,
                                static_cast<GLsizei>(end - begin));
        ++stats_.drawCalls;
        stats_.meshInstances += static_cast<int>(end - begin);
        stats_.meshTriangles += static_cast<int>(end - begin) * static_cast<int>(gpu.indexCount / 3);
        begin = end;
    }
    glBindVertexArray(0);
    // Turns depth writing back on, since later depth clears need it. Culling and the depth test
    // are left as they are, because the sprite and UI passes set both themselves.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Records one more quad, extending the last run if it is of the same kind. Two glyphs, a shape and
// a glyph give runs of 2, 1 and 1 that start at quads 0, 2 and 3. It must be called once for every
// four vertices added, or the runs no longer match the vertices.
void Renderer::NoteQuad(std::vector<QuadRun>& runs, bool glyph) {
    if (!runs.empty() && runs.back().glyph == glyph) {
        ++runs.back().count;
        return;
    }
    const std::uint32_t first = runs.empty() ? 0 : runs.back().first + runs.back().count;
    runs.push_back({first, 1, glyph});
}

// Draws the runs in the order they were recorded, so overlapping quads keep that order even when
// the program changes. The caller must have bound the VAO and set the uniforms of both programs.
void Renderer::DrawRuns(const std::vector<QuadRun>& runs, GLuint glyphProgram, GLuint otherProgram) {
    for (const QuadRun& run : runs) {
        glUseProgram(run.glyph ? glyphProgram : otherProgram);
        // Each quad takes six 4-byte indices, so a run that starts at quad 3 begins at byte 3 * 6
        // * 4 = 72.
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(run.count * 6), GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(static_cast<std::size_t>(run.first) * 6 * sizeof(std::uint32_t)));
        ++stats_.drawCalls;
    }
}

void Renderer::AddSpriteQuad(const Vec3 corners[4], float u0, float v0, float u1, float v1, Color color,
                             float smoothing, bool glyph) {
    // Pairs the texture corners with the quad's: (u0, v0) at the lower left, then on to the lower
    // right, upper right and upper left, the order EnsureQuadIndices relies on.
    const float us[4] = {u0, u1, u1, u0};
    const float vs[4] = {v0, v0, v1, v1};
    for (int i = 0; i < 4; ++i) {
        SpriteVertex v{corners[i].x, corners[i].y, corners[i].z, us[i], vs[i], {}, smoothing};
        PackColor(color, v.rgba);
        sprites_.push_back(v);
    }
    NoteQuad(spriteRuns_, glyph);
}

void Renderer::AddWorldLabel(TextLabel& label, const Mat4& viewProjection) {
    const Font* font = fonts_.Get(label.fontStyle);
    if (!font) return;
    const TextLayout& layout = label.Layout();
    GlyphAtlas& atlas = *atlas_;
    const int fontIndex = static_cast<int>(label.fontStyle);
    const float size = layout.FontSize();
    const Mat4& world = label.GetTransform().LocalToWorld();
    for (const PlacedGlyph& g : layout.Glyphs()) {
        const GlyphAtlas::Entry& e = atlas.Lookup(fontIndex, g.slot);
        if (!e.present) continue;
        // A glyph the atlas has not drawn yet is rasterised on the spot, so it shows in this very
        // frame; DrawSprites uploads the new rows before it draws.
        if (!e.ready) atlas.Rasterize(fontIndex, g.slot);
        // Atlas boxes are measured in ems, so they grow with the font size before being added to
        // the glyph's position in the layout.
        const float x0 = g.x + e.x0 * size, x1 = g.x + e.x1 * size;
        const float y0 = g.y + e.y0 * size, y1 = g.y + e.y1 * size;
        const Vec3 corners[4] = {world.MultiplyPoint({x0, y0, 0}), world.MultiplyPoint({x1, y0, 0}),
                                 world.MultiplyPoint({x1, y1, 0}), world.MultiplyPoint({x0, y1, 0})};
        // Pixels to the em along both sides of the quad as the camera sees it.
        const Vec2 p0 = ToPixels(viewProjection, corners[0], frameWidth_, frameHeight_);
        const Vec2 px = ToPixels(viewProjection, corners[1], frameWidth_, frameHeight_);
        const Vec2 py = ToPixels(viewProjection, corners[3], frameWidth_, frameHeight_);
        // The projected length of a side divided by its width in ems: 30 pixels for a glyph 0.5 em
        // wide is 60 pixels to the em. The two directions are then joined by their geometric mean,
        // so 40 and 90 give 60 on a slanted or stretched label.
        const float emX = std::hypot(px.x - p0.x, px.y - p0.y) / std::max(e.x1 - e.x0, 1e-6f);
        const float emY = std::hypot(py.x - p0.x, py.y - p0.y) / std::max(e.y1 - e.y0, 1e-6f);
        // The atlas stores rows from the top: the glyph's top edge is v0.
        AddSpriteQuad(corners, e.u0, e.v1, e.u1, e.v0, label.color, GlyphSmoothing(std::sqrt(emX * emY)),
                      true);
        ++stats_.glyphs;
    }
}

void Renderer::AddParticles(const ParticleBurst& burst, Vec3 right, Vec3 up) {
    for (const ParticleBurst::Particle& p : burst.Particles()) {
        // Half the size along the camera's own right and up directions, so the quad faces the
        // camera however it is turned.
        const Vec3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
        const Vec3 corners[4] = {p.position - r - u, p.position + r - u, p.position + r + u,
                                 p.position - r + u};
        AddSpriteQuad(corners, 0, 0, 1, 1, p.color, 0, false);
        ++stats_.particles;
    }
}

// Collects this camera's particles and world labels into one batch and draws it. Particles are
// added first, so labels blend over them; nothing here is sorted by depth.
void Renderer::DrawSprites(Camera& camera, const Mat4& viewProjection) {
    sprites_.clear();
    spriteRuns_.clear();
    for (const ParticleBurst* b : bursts_)
        if (b->visible && b->IsActiveAndEnabled() && camera.DrawsLayer(b->layer))
            AddParticles(*b, camera.GetTransform().Right(), camera.GetTransform().Up());
    for (TextLabel* label : labels_)
        if (label->ShouldDraw() && camera.DrawsLayer(label->layer) && !IsUiLabel(*label))
            AddWorldLabel(*label, viewProjection);
    if (sprites_.empty()) return;
    const std::size_t quads = sprites_.size() / 4;
    // Has to come before the VAO is bound, because growing the indices unbinds it.
    EnsureQuadIndices(quads);
    glBindVertexArray(spriteVao_);
    spriteBuffer_.Upload(sprites_.data(), sprites_.size() * sizeof(SpriteVertex));
    quadIndexBuffer_.Bind();
    // Uniforms belong to a program, so both programs that DrawRuns switches between need the
    // matrix.
    glUseProgram(spriteGlyphShader_.Program());
    glUniformMatrix4fv(spriteGlyphViewProjection_, 1, GL_FALSE, viewProjection.m);
    glUseProgram(particleShader_.Program());
    glUniformMatrix4fv(particleViewProjection_, 1, GL_FALSE, viewProjection.m);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlasTexture_);
    // Only now have all the labels of this pass been through the atlas; uploading earlier would
    // miss the glyphs they had rasterised.
    UploadAtlasChanges();
    glEnable(GL_DEPTH_TEST);
    // Sprites are hidden by nearer meshes but write no depth; otherwise the empty corners of a
    // glyph's quad would hide the sprites behind it.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE); // labels read from the front; their backs may show mirrored, as in any engine
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    DrawRuns(spriteRuns_, spriteGlyphShader_.Program(), particleShader_.Program());
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void Renderer::AddUiImage(const UiElement& e, float pixelsPerUnit) {
    const UiImage* image = e.object.GetComponent<UiImage>();
    if (!image || !image->visible || !image->IsActiveAndEnabled()) return;
    Color fill = image->color;
    fill.a *= e.alpha;
    if (fill.a <= 0.0f) return;
    // The smaller of the two scales is used, so corners stay round on a stretched element: a
    // radius of 4 with scale (2, 1) at 3 pixels per unit becomes 12 pixels. The rectangle itself
    // is converted to pixels without this scale.
    const float scale = std::min(std::fabs(e.scale.x), std::fabs(e.scale.y)) * pixelsPerUnit;
    const float halfW = e.rect.width * 0.5f * pixelsPerUnit, halfH = e.rect.height * 0.5f * pixelsPerUnit;
    const float xs[4] = {e.rect.x, e.rect.x + e.rect.width, e.rect.x + e.rect.width, e.rect.x};
    const float ys[4] = {e.rect.y, e.rect.y, e.rect.y + e.rect.height, e.rect.y + e.rect.height};
    // Signs that turn the half sizes into each corner's offset from the centre. For an image of
    // 200 x 100 pixels the corners carry (-100, -50) to (100, 50), and in between the fragment
    // shader receives its own distance from the centre in pixels.
    const float sx[4] = {-1, 1, 1, -1}, sy[4] = {-1, -1, 1, 1};
    for (int i = 0; i < 4; ++i) {
        UiVertex v{xs[i],
                   ys[i],
                   sx[i] * halfW,
                   sy[i] * halfH,
                   {},
                   {},
                   {halfW, halfH, image->cornerRadius * scale, image->outlineWidth * scale}};
        PackColor(fill, v.rgba);
        PackColor(image->outlineColor, v.outline);
        ui_.push_back(v);
    }
    NoteQuad(uiRuns_, false);
    ++stats_.uiQuads;
}

void Renderer::AddUiLabel(const UiElement& e, TextLabel& label, float pixelsPerUnit) {
    if (!label.ShouldDraw()) return;
    const Font* font = fonts_.Get(label.fontStyle);
    if (!font) return;
    Color color = label.color;
    color.a *= e.alpha;
    if (color.a <= 0.0f) return;
    // Must be set before Layout() is called, so the text is laid out for this element's size. That
    // size is the unscaled one; the scale is applied to the glyph corners below.
    label.settings.box = e.layoutSize;
    const TextLayout& layout = label.Layout();
    GlyphAtlas& atlas = *atlas_;
    const int fontIndex = static_cast<int>(label.fontStyle);
    const float size = layout.FontSize();
    const Vec2 centre = e.rect.Center();
    // One value serves the whole label, since a canvas has no perspective: size 20 with scale 1 at
    // 2 pixels per unit is 40 pixels to the em.
    const float smoothing =
        GlyphSmoothing(size * std::sqrt(std::fabs(e.scale.x * e.scale.y)) * pixelsPerUnit);
    for (const PlacedGlyph& g : layout.Glyphs()) {
        const GlyphAtlas::Entry& entry = atlas.Lookup(fontIndex, g.slot);
        if (!entry.present) continue;
        if (!entry.ready) atlas.Rasterize(fontIndex, g.slot);
        // Glyph positions count from the middle of the rectangle, so scaling stretches the text
        // about its centre.
        const float x0 = centre.x + (g.x + entry.x0 * size) * e.scale.x;
        const float x1 = centre.x + (g.x + entry.x1 * size) * e.scale.x;
        const float y0 = centre.y + (g.y + entry.y0 * size) * e.scale.y;
        const float y1 = centre.y + (g.y + entry.y1 * size) * e.scale.y;
        const float xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
        const float us[4] = {entry.u0, entry.u1, entry.u1, entry.u0};
        const float vs[4] = {entry.v1, entry.v1, entry.v0, entry.v0};
        for (int i = 0; i < 4; ++i) {
            // Here u and v are atlas coordinates, not pixel offsets as they are for images.
            UiVertex v{xs[i], ys[i], us[i], vs[i], {}, {}, {smoothing, 0, 0, 0}};
            PackColor(color, v.rgba);
            ui_.push_back(v);
        }
        NoteQuad(uiRuns_, true);
        ++stats_.glyphs;
    }
}

void Renderer::DrawUi(Engine& engine) {
    canvases_.clear();
    engine.GetScene().FindComponents(canvases_);
    if (canvases_.empty()) return;
    // Insertion sort: stable like the scene's order, and unlike std::stable_sort it needs no buffer.
    for (std::size_t i = 1; i < canvases_.size(); ++i)
        for (std::size_t j = i; j > 0 && canvases_[j]->sortingOrder < canvases_[j - 1]->sortingOrder; --j)
            std::swap(canvases_[j], canvases_[j - 1]);
    ui_.clear();
    uiRuns_.clear();
    for (UiCanvas* canvas : canvases_) {
        if (!canvas->IsActiveAndEnabled()) continue;
        const float pixelsPerUnit = canvas->ScaleFactor();
        // The order of the visits is the drawing order. On an object with both an image and a
        // label the image is added first, so the text lies on top of it.
        canvas->ForEachElement([&](const UiElement& e) {
            AddUiImage(e, pixelsPerUnit);
            if (TextLabel* label = e.object.GetComponent<TextLabel>()) AddUiLabel(e, *label, pixelsPerUnit);
        });
    }
    if (ui_.empty()) return;
    const std::size_t quads = ui_.size() / 4;
    EnsureQuadIndices(quads);
    glBindVertexArray(uiVao_);
    uiBuffer_.Upload(ui_.data(), ui_.size() * sizeof(UiVertex));
    quadIndexBuffer_.Bind();
    // Canvas units to clip space: every canvas of a screen shares one scale.
    const float scale = canvases_.front()->ScaleFactor();
    const Screen& screen = engine.GetScreen();
    // With scale 2 on a screen 800 wide, the canvas is 400 units across and the factor is 0.005.
    // The offset of -1 then puts x = 0 at the left edge and x = 400 at 400 * 0.005 - 1 = 1, the
    // right edge.
    const float toClipX = 2.0f * scale / static_cast<float>(screen.Width());
    const float toClipY = 2.0f * scale / static_cast<float>(screen.Height());
    glUseProgram(uiShapeShader_.Program());
    glUniform4f(uiShapeCanvasToClip_, toClipX, toClipY, -1.0f, -1.0f);
    glUseProgram(uiGlyphShader_.Program());
    glUniform4f(uiGlyphCanvasToClip_, toClipX, toClipY, -1.0f, -1.0f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlasTexture_);
    UploadAtlasChanges();
    // Without the depth test the quads cover each other purely in the order they were added, and
    // the UI covers the scene whatever its depth.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    DrawRuns(uiRuns_, uiGlyphShader_.Program(), uiShapeShader_.Program());
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

void Renderer::Present(int width, int height) {
    // When Render draws straight into the window's framebuffer there is nothing to copy.
    if (!hasFrame_ || !Offscreen()) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, FrameFbo());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Letterbox when the window's shape differs from the frame's (mid-resize).
    const float fit = std::min(static_cast<float>(width) / static_cast<float>(targetWidth_),
                               static_cast<float>(height) / static_cast<float>(targetHeight_));
    // A frame of 800 x 600 in a window of 1000 x 600 has fit = min(1.25, 1) = 1, so it keeps its
    // size and starts at x = 100.
    const int w = static_cast<int>(std::lround(static_cast<float>(targetWidth_) * fit));
    const int h = static_cast<int>(std::lround(static_cast<float>(targetHeight_) * fit));
    const int x = (width - w) / 2, y = (height - h) / 2;
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    // Paints the bars beside the picture black; the copy below covers only the fitted rectangle.
    glClear(GL_COLOR_BUFFER_BIT);
    // At equal size each pixel is copied exactly, while a scaled copy is smoothed.
    glBlitFramebuffer(0, 0, targetWidth_, targetHeight_, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT,
                      w == targetWidth_ && h == targetHeight_ ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Returns the last frame as tightly packed RGBA, top row first, and false before there is one. The
// rows are flipped in place by swapping outer pairs inwards: of 5 rows, 0 and 4 change places,
// then 1 and 3, and row 2 stays.
bool Renderer::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    if (!hasFrame_) return false;
    width = frameWidth_;
    height = frameHeight_;
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    rgba.resize(row * static_cast<std::size_t>(height));
    // FrameFbo names the resolved picture, since glReadPixels cannot read from a multisampled
    // framebuffer object.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, FrameFbo());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // GL reads rows from the bottom; images are stored from the top.
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * row),
                         rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y + 1) * row),
                         rgba.begin() +
                             static_cast<std::ptrdiff_t>(static_cast<std::size_t>(height - 1 - y) * row));
    return true;
}

} // namespace orbisk
