/*
 * Compiles a vertex and a fragment shader, links them, and hands out uniform locations from a
 * cache. Build has to succeed before the first At, because At keeps whatever location the program
 * gives at that moment.
 */
#include "platform/render/GlProgram.h"

namespace hw {

namespace {

GLuint Compile(GLenum type, const char* source, std::string& error) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

std::string GlProgram::Build(const char* vertex, const char* fragment) {
    std::string error;
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
    if (!vs) return error;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return error;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // Attached shaders are only marked here; GL frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    // On a failed link id_ stays set, and the destructor deletes the program.
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(id_, sizeof log, nullptr, log);
        return std::string("shader link: ") + log;
    }
    return {};
}

GLint GlProgram::At(const char* name) {
    auto it = locations_.find(name);
    if (it != locations_.end()) return it->second;
    // An unknown name gives -1, which is cached too; glUniform calls silently ignore that
    // location.
    GLint loc = glGetUniformLocation(id_, name);
    locations_.emplace(name, loc);
    return loc;
}

}  // namespace hw
