/*
 * Compiles a vertex and a fragment shader, links them into one GL program and remembers where its
 * uniforms are. Build discards the previous program first, so after a failed Build the object
 * holds no program. The Set overloads find the location through the cache and write to whichever
 * program is current, so Use must come before them.
 */
#include "render/ShaderProgram.h"
#include <string>
#include <string_view>
#include <vector>
#include <glm/gtc/type_ptr.hpp>
#include "render/GlFunctions.h"

namespace {
// On success the caller owns the returned shader. On failure the shader is already deleted, error
// holds the log and the result is 0, which GL never gives to a real shader.
GLuint Compile(GLenum type, const char* desktopSource, std::string& error) {
    // The sources are written for desktop core 3.3; another context swaps in its own first line.
    std::string text = desktopSource;
    constexpr std::string_view kDesktopVersion = "#version 330 core\n";
    // Only an exact match of the first line is replaced; a source that starts differently goes to
    // the driver unchanged.
    if (text.compare(0, kDesktopVersion.size(), kDesktopVersion) == 0)
        text.replace(0, kDesktopVersion.size(), gl::ShaderHeader());
    const char* source = text.c_str();
    GLuint s = gl::CreateShader(type);
    gl::ShaderSource(s, 1, &source, nullptr);
    gl::CompileShader(s);
    GLint ok = 0;
    gl::GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        gl::GetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // The length counts the closing zero. Keeping at least one zeroed byte makes log.data() a
        // valid empty string when the driver offers no log.
        std::vector<char> log(static_cast<std::size_t>(len > 1 ? len : 1));
        gl::GetShaderInfoLog(s, len, nullptr, log.data());
        error = std::string(type == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log.data();
        gl::DeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

ShaderProgram::~ShaderProgram() { Destroy(); }

void ShaderProgram::Destroy() {
    if (_program && gl::DeleteProgram) gl::DeleteProgram(_program);
    // A zero id makes a second Destroy harmless. The locations go too, as they hold only for the
    // program just deleted.
    _program = 0;
    _locations.clear();
}

bool ShaderProgram::Build(const char* vs, const char* fs, std::string& error) {
    Destroy();
    GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
    if (!v) return false;
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
    if (!f) {
        gl::DeleteShader(v);
        return false;
    }
    _program = gl::CreateProgram();
    gl::AttachShader(_program, v);
    gl::AttachShader(_program, f);
    gl::LinkProgram(_program);
    // GL keeps an attached shader alive until its program is deleted, so after this the program
    // alone holds both, whether linking worked or not.
    gl::DeleteShader(v);
    gl::DeleteShader(f);
    GLint ok = 0;
    gl::GetProgramiv(_program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        gl::GetProgramiv(_program, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<std::size_t>(len > 1 ? len : 1));
        gl::GetProgramInfoLog(_program, len, nullptr, log.data());
        error = std::string("link: ") + log.data();
        Destroy();
        return false;
    }
    return true;
}

void ShaderProgram::Use() const { gl::UseProgram(_program); }

// A name not active in the program gives -1, which is cached as well and which GL ignores in
// uniform calls. The same text at another address merely costs one more query, but a buffer reused
// for different names would return the earlier name's location.
int ShaderProgram::Location(const char* name) {
    auto it = _locations.find(name);
    if (it != _locations.end()) return it->second;
    const int loc = gl::GetUniformLocation(_program, name);
    _locations.emplace(name, loc);
    return loc;
}

void ShaderProgram::Set(const char* n, int v) { gl::Uniform1i(Location(n), v); }
void ShaderProgram::Set(const char* n, float v) { gl::Uniform1f(Location(n), v); }
void ShaderProgram::Set(const char* n, const glm::vec2& v) { gl::Uniform2f(Location(n), v.x, v.y); }
void ShaderProgram::Set(const char* n, const glm::vec3& v) { gl::Uniform3f(Location(n), v.x, v.y, v.z); }
void ShaderProgram::Set(const char* n, const glm::vec4& v) { gl::Uniform4f(Location(n), v.x, v.y, v.z, v.w); }
// GL_FALSE means no transposing: glm stores matrices column by column, as GL expects.
void ShaderProgram::Set(const char* n, const glm::mat4& m) {
    gl::UniformMatrix4fv(Location(n), 1, GL_FALSE, glm::value_ptr(m));
}
