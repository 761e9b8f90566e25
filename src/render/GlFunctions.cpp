#include "render/GlFunctions.h"

namespace gl {
#define COINSTACK_GL_DEFINE(type, name) type name = nullptr;
COINSTACK_GL_FUNCTIONS(COINSTACK_GL_DEFINE)
#undef COINSTACK_GL_DEFINE

const char* Load(ProcLoader loader) {
// NOLINTBEGIN(bugprone-macro-parentheses): a type argument of reinterpret_cast cannot be parenthesised
#define COINSTACK_GL_LOAD(type, name)                  \
    name = reinterpret_cast<type>(loader("gl" #name)); \
    if (!name) return "gl" #name;
    COINSTACK_GL_FUNCTIONS(COINSTACK_GL_LOAD)
#undef COINSTACK_GL_LOAD
    // NOLINTEND(bugprone-macro-parentheses)
    return nullptr;
}
}  // namespace gl
