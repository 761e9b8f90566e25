/*
 * Fills a table of global OpenGL function pointers through a loader callback that the caller
 * supplies, and tells desktop contexts from ES ones. Load asks for the version string first,
 * because the result decides which entry points may be missing and how DrawBuffer is supplied. The
 * same flag then picks the shader header, so Load has to run before any pointer is called and
 * before IsEs or ShaderHeader gives a meaningful answer.
 */
#include "render/GlFunctions.h"

#include <cstring>

namespace gl {
namespace {
bool g_es = false;
// Kept outside the shared list because only the ES path looks it up. Load sets it before
// DrawBuffer can be pointed at the wrapper below, which calls it without a check.
PFNGLDRAWBUFFERSPROC g_drawBuffers = nullptr;
// ES has only the plural form; one target is the same call.
void APIENTRY DrawBufferOnEs(GLenum buffer) { g_drawBuffers(1, &buffer); }
}  // namespace

#define COINSTACK_GL_DEFINE(type, name) type name = nullptr;
COINSTACK_GL_FUNCTIONS(COINSTACK_GL_DEFINE)
#undef COINSTACK_GL_DEFINE

const char* Load(ProcLoader loader) {
    // Fetched by hand ahead of the list, since the list's own null checks read g_es and so need
    // the version first. The list loads GetString again into the shared pointer.
    const auto getString = reinterpret_cast<PFNGLGETSTRINGPROC>(loader("glGetString"));
    if (!getString) return "glGetString";
    const auto* version = reinterpret_cast<const char*>(getString(GL_VERSION));
    // ES version strings start with these nine characters, as in "OpenGL ES 3.0", while desktop
    // ones start with the version number. A null string counts as desktop.
    g_es = version && std::strncmp(version, "OpenGL ES", 9) == 0;
    if (g_es) {
        g_drawBuffers = reinterpret_cast<PFNGLDRAWBUFFERSPROC>(loader("glDrawBuffers"));
        if (!g_drawBuffers) return "glDrawBuffers";
    }
// NOLINTBEGIN(bugprone-macro-parentheses): a type argument of reinterpret_cast cannot be parenthesised
#define COINSTACK_GL_LOAD(type, name)                  \
    name = reinterpret_cast<type>(loader("gl" #name)); \
    if (!name && !(g_es && std::strcmp(#name, "DrawBuffer") == 0)) return "gl" #name;
    // Expands to one lookup and one check per entry, in list order. The first missing name returns
    // at once, so earlier pointers stay set and later ones are not looked up. The returned name is
    // a string literal, so the caller never frees it. DrawBuffer alone may come back null, and
    // only on ES.
    COINSTACK_GL_FUNCTIONS(COINSTACK_GL_LOAD)
#undef COINSTACK_GL_LOAD
    // NOLINTEND(bugprone-macro-parentheses)
    if (!DrawBuffer) DrawBuffer = &DrawBufferOnEs;
    // Here every pointer in the list is set. On desktop a missing DrawBuffer has already returned
    // from the list, so the fallback above takes effect only on ES.
    return nullptr;
}

bool IsEs() { return g_es; }

const char* ShaderHeader() {
    // GLSL wants the version directive before anything else, so shader text goes after this header
    // and carries no version line of its own. ES fragment shaders have no default precision for
    // float or sampler2DShadow and would not compile without one. Before Load has run, this gives
    // the desktop header.
    return g_es ? "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n"
                  "precision highp sampler2DShadow;\n"
                : "#version 330 core\n";
}
}  // namespace gl
