#pragma once
#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

namespace hw {

// A linked vertex and fragment shader pair, with its uniform locations looked up once.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; returns the driver's message on failure, empty on success.
    std::string Build(const char* vertex, const char* fragment);
    void Use() const { glUseProgram(id_); }
    GLint At(const char* name);

private:
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> locations_;
};

}  // namespace hw
