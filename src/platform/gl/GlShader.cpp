#include "platform/gl/GlShader.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace orbisk {

namespace {

GLuint StartCompile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// The info log of a shader or program whose `status` (compile or link) is not GL_TRUE, or
// nothing when it is; the getters say which kind of object it is.
std::optional<std::string> FailureLog(GLuint object, GLenum status, decltype(&glGetShaderiv) getIv,
                                      decltype(&glGetShaderInfoLog) getLog) {
    GLint ok = GL_FALSE;
    getIv(object, status, &ok);
    if (ok == GL_TRUE) return std::nullopt;
    GLint length = 0;
    getIv(object, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    getLog(object, static_cast<GLsizei>(log.size()), nullptr, log.data());
    return std::string(log.data());
}

// The compile error of `shader`, or nothing when it compiled.
std::optional<std::string> CompileError(GLuint shader, GLenum type) {
    auto log = FailureLog(shader, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog);
    if (!log) return std::nullopt;
    return std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + *log;
}

// The link error of `program`, or nothing when it linked.
std::optional<std::string> LinkError(GLuint program) {
    auto log = FailureLog(program, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog);
    if (!log) return std::nullopt;
    return "link: " + *log;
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

GlShader::Batch GlShader::Batch::Start(std::span<const Source> sources) {
    Batch batch;
    batch.sources_ = sources;
    batch.programs_.resize(sources.size());
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const Source& s = sources[i];
        auto shared = std::find_if(batch.vertices_.begin(), batch.vertices_.end(),
                                   [&s](const Stage& v) { return v.source == s.vertex; });
        if (shared == batch.vertices_.end()) {
            batch.vertices_.push_back({s.vertex, StartCompile(GL_VERTEX_SHADER, s.vertex)});
            shared = batch.vertices_.end() - 1;
        }
        batch.vertexOf_.push_back(static_cast<std::size_t>(shared - batch.vertices_.begin()));
        batch.fragments_.push_back(StartCompile(GL_FRAGMENT_SHADER, s.fragment));
        const GLuint program = glCreateProgram();
        batch.programs_[i].program_ = program;
        glAttachShader(program, shared->shader);
        glAttachShader(program, batch.fragments_.back());
        glLinkProgram(program);
    }
    return batch;
}

GlShader::Batch::~Batch() {
    for (const Stage& v : vertices_) glDeleteShader(v.shader);
    for (GLuint f : fragments_) glDeleteShader(f);
}

tl::expected<void, std::string> GlShader::Batch::Finish(std::span<GlShader* const> out) {
    for (std::size_t i = 0; i < programs_.size(); ++i) {
        const GLuint program = programs_[i].program_;
        if (!LinkError(program)) continue;
        // A program that did not link names the stage that did not compile, if one did not.
        auto why = CompileError(vertices_[vertexOf_[i]].shader, GL_VERTEX_SHADER);
        if (!why) why = CompileError(fragments_[i], GL_FRAGMENT_SHADER);
        if (!why) why = LinkError(program);
        return tl::unexpected(std::string(sources_[i].name) + ": " + *why);
    }
    for (std::size_t i = 0; i < programs_.size() && i < out.size(); ++i) *out[i] = std::move(programs_[i]);
    programs_.clear();
    return {};
}

} // namespace orbisk
