#pragma once
// A linked GLSL program. Sources are GLSL ES 3.00 bodies without a version line: the program adds
// "#version 300 es" with default precisions on an ES context, or "#version 330 core" on the desktop
// fallback, which reads the same language.
#include <string>
#include <string_view>

namespace Platform {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    /// Compiles and links; false with the driver's log in `error` (the program stays unusable).
    bool Build(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody, bool gles,
               std::string& error);
    bool IsValid() const { return program != 0; }
    void Use() const;
    /// A uniform's location; -1 when the program has none of that name (setting -1 is a no-op in GL).
    int Uniform(const char* name) const;
    unsigned Id() const { return program; }

private:
    unsigned program = 0;
};

}  // namespace Platform
