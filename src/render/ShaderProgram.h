// A linked GLSL program and its uniform look-ups.
#pragma once
#include <string>
#include <unordered_map>
#include <glm/glm.hpp>

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Compiles and links; on failure returns false and fills error with the driver's log.
    bool Build(const char* vertexSource, const char* fragmentSource, std::string& error);
    void Destroy();
    void Use() const;
    unsigned id() const { return _program; }

    int Location(const char* name);
    void Set(const char* name, int v);
    void Set(const char* name, float v);
    void Set(const char* name, const glm::vec2& v);
    void Set(const char* name, const glm::vec3& v);
    void Set(const char* name, const glm::vec4& v);
    void Set(const char* name, const glm::mat4& m);

private:
    unsigned _program = 0;
    // Keyed by the literal's address: callers pass string literals, and a frame allocates nothing.
    std::unordered_map<const char*, int> _locations;
};
