/*
 * Compiles a vertex and a fragment body into one GL program and owns the result. Build puts the
 * same header before both bodies, compiles and links them, and stores the program only once
 * linking has succeeded; Use and Uniform then work on it. Building, using and destroying a built
 * program need the GL context to be current.
 */
#include "platform/render/GlProgram.h"

#include <GLES3/gl3.h>

#include <vector>

namespace Platform {

namespace {
// GLSL requires the version line ahead of other code. ES fragment shaders have no default float
// precision, so the ES header sets one.
std::string Header(bool gles) {
    if (gles)
        return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
    return "#version 330 core\n";
}

// Returns 0 on failure with the stage and driver log in error; otherwise the caller owns the
// shader.
unsigned Compile(GLenum stage, const std::string& source, std::string& error) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_FALSE) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // At least one zeroed byte, so an empty log still reads as a valid C string.
        std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
}  // namespace

GlProgram::~GlProgram() {
    if (program != 0)
        glDeleteProgram(program);
}

bool GlProgram::Build(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody,
                      bool gles, std::string& error) {
    const std::string header = Header(gles);
    const unsigned vs = Compile(GL_VERTEX_SHADER, header + std::string(vertexBody), error);
    if (vs == 0) {
        // Gives messages such as "name: vertex shader: log".
        error = std::string(name) + ": " + error;
        return false;
    }
    const unsigned fs = Compile(GL_FRAGMENT_SHADER, header + std::string(fragmentBody), error);
    if (fs == 0) {
        glDeleteShader(vs);
        error = std::string(name) + ": " + error;
        return false;
    }
    const GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // GL only marks attached shaders for deletion and frees them with the program, so this also
    // covers the failed link below.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (ok == GL_FALSE) {
        GLint length = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
        glGetProgramInfoLog(p, length, nullptr, log.data());
        error = std::string(name) + ": link: " + log.data();
        glDeleteProgram(p);
        return false;
    }
    // The earlier program is released only now, so a failed rebuild leaves it in place; a failed
    // first Build leaves 0.
    if (program != 0)
        glDeleteProgram(program);
    program = p;
    return true;
}

void GlProgram::Use() const {
    glUseProgram(program);
}

int GlProgram::Uniform(const char* name) const {
    // Asked of GL on each call. A location belongs to this linked program, so fetch it again after
    // another Build.
    return glGetUniformLocation(program, name);
}

}  // namespace Platform
