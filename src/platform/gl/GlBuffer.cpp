#include "platform/gl/GlBuffer.h"

namespace orbisk {

GlBuffer::GlBuffer(GLenum target) : target_(target) { glGenBuffers(1, &buffer_); }

GlBuffer::~GlBuffer() { glDeleteBuffers(1, &buffer_); }

void GlBuffer::Upload(const void* data, std::size_t bytes) {
    Bind();
    if (bytes > capacity_) {
        // Grow by half again, so a slowly growing batch does not reallocate every frame.
        std::size_t grown = capacity_ + capacity_ / 2;
        capacity_ = bytes > grown ? bytes : grown;
        glBufferData(target_, static_cast<GLsizeiptr>(capacity_), nullptr, GL_DYNAMIC_DRAW);
    }
    if (bytes > 0) glBufferSubData(target_, 0, static_cast<GLsizeiptr>(bytes), data);
}

} // namespace orbisk
