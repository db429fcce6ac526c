#pragma once
// A linked OpenGL ES 3.0 program and the uniforms the renderer sets on it.
//
// Every shader of the game is GLSL ES 3.00, so the same source compiles on
// desktop drivers and in WebGL 2. A shader that fails to compile is a bug in
// our code, not in the player's data, but the driver's log is the only clue
// on a phone, so it comes back as the error text.

#include <GLES3/gl3.h>

#include <tl/expected.hpp>

#include <string>

namespace orbisk {

/// Owner of one GL program object.
class GlShader {
public:
    GlShader() = default;
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;
    GlShader(GlShader&& o) noexcept : program_(o.program_) { o.program_ = 0; }
    GlShader& operator=(GlShader&& o) noexcept;
    ~GlShader();

    /// Compiles and links `vertex` and `fragment`; `name` labels the error.
    static tl::expected<GlShader, std::string> Build(const char* name, const char* vertex,
                                                     const char* fragment);

    /// The GL program name.
    GLuint Program() const { return program_; }
    /// Location of a uniform (-1 when the driver optimised it away).
    GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

private:
    GLuint program_ = 0;
};

} // namespace orbisk
