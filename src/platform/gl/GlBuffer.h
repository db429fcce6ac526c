#pragma once
// A GL buffer that is refilled every frame and only ever grows.
//
// Batches of glyphs, UI quads and mesh instances are rebuilt each frame; the
// buffer keeps the largest size seen, so once a scene has shown its busiest
// frame, uploading costs no allocation on our side or the driver's.

#include <GLES3/gl3.h>

#include <cstddef>

namespace orbisk {

/// A growable GL array or element buffer for per-frame data.
class GlBuffer {
public:
    /// A buffer bound to `target` (GL_ARRAY_BUFFER or GL_ELEMENT_ARRAY_BUFFER).
    explicit GlBuffer(GLenum target);
    GlBuffer(const GlBuffer&) = delete;
    GlBuffer& operator=(const GlBuffer&) = delete;
    ~GlBuffer();

    /// Binds the buffer and replaces its first `bytes` bytes, growing it when needed.
    void Upload(const void* data, std::size_t bytes);
    /// Binds the buffer to its target.
    void Bind() const { glBindBuffer(target_, buffer_); }
    /// The GL buffer name.
    GLuint Name() const { return buffer_; }

private:
    GLenum target_;
    GLuint buffer_ = 0;
    std::size_t capacity_ = 0;
};

} // namespace orbisk
