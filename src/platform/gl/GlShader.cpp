#include "platform/gl/GlShader.h"

#include <vector>

namespace orbisk {

namespace {

tl::expected<GLuint, std::string> Compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    glDeleteShader(shader);
    return tl::unexpected(std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                          " shader: " + log.data());
}

} // namespace

GlShader& GlShader::operator=(GlShader&& o) noexcept {
    if (this != &o) {
        if (program_) glDeleteProgram(program_);
        program_ = o.program_;
        o.program_ = 0;
    }
    return *this;
}

GlShader::~GlShader() {
    if (program_) glDeleteProgram(program_);
}

tl::expected<GlShader, std::string> GlShader::Build(const char* name, const char* vertex,
                                                    const char* fragment) {
    auto vs = Compile(GL_VERTEX_SHADER, vertex);
    if (!vs) return tl::unexpected(std::string(name) + ": " + vs.error());
    auto fs = Compile(GL_FRAGMENT_SHADER, fragment);
    if (!fs) {
        glDeleteShader(*vs);
        return tl::unexpected(std::string(name) + ": " + fs.error());
    }
    GlShader shader;
    shader.program_ = glCreateProgram();
    glAttachShader(shader.program_, *vs);
    glAttachShader(shader.program_, *fs);
    glLinkProgram(shader.program_);
    glDeleteShader(*vs);
    glDeleteShader(*fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(shader.program_, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    GLint length = 0;
    glGetProgramiv(shader.program_, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    glGetProgramInfoLog(shader.program_, static_cast<GLsizei>(log.size()), nullptr, log.data());
    return tl::unexpected(std::string(name) + ": link: " + log.data());
}

} // namespace orbisk
