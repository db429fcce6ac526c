#pragma once
// A linked OpenGL ES 3.0 program and the uniforms the renderer sets on it.
//
// Every shader of the game is GLSL ES 3.00, so the same source compiles on
// desktop drivers and in WebGL 2. A shader that fails to compile is a bug in
// our code, not in the player's data, but the driver's log is the only clue
// on a phone, so it comes back as the error text.
//
// A browser compiles and links in its GPU process, and every question about
// a result (did it compile, did it link) waits for that process to answer.
// So programs are built together (`Batch`): every compile and link is sent
// before the first question, a vertex shader that several programs share is
// compiled once, and the caller may do other work between sending them and
// asking, while the driver compiles.

#include <GLES3/gl3.h>

#include <tl/expected.hpp>

#include <cstddef>
#include <span>
#include <string>
#include <vector>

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

    /// What one program is made of; `name` labels its errors.
    struct Source {
        const char* name;
        const char* vertex;
        const char* fragment;
    };

    /// Programs on their way: their compiles and links sent to the driver, no result asked for yet.
    class Batch {
    public:
        /// Sends a compile and link for each of `sources` (which must outlive the batch).
        static Batch Start(std::span<const Source> sources);
        Batch() = default;
        Batch(Batch&&) noexcept = default;
        Batch& operator=(Batch&&) = delete;
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        /// Gives back the GL objects of programs never handed out.
        ~Batch();

        /// Waits for the programs and moves them into `out` (as many as the sources, in their order).
        /// The error names the first program that failed; `out` is then left as it was.
        tl::expected<void, std::string> Finish(std::span<GlShader* const> out);

    private:
        struct Stage {
            const char* source;
            GLuint shader;
        };
        std::span<const Source> sources_;
        std::vector<Stage> vertices_;
        std::vector<GLuint> fragments_;
        std::vector<GlShader> programs_;
        std::vector<std::size_t> vertexOf_;
    };

    /// The GL program name.
    GLuint Program() const { return program_; }
    /// Location of a uniform (-1 when the driver optimised it away).
    GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

private:
    GLuint program_ = 0;
};

} // namespace orbisk
