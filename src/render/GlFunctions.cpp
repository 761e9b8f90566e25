#include "render/GlFunctions.h"

namespace gl {
#define COINSTACK_GL_DEFINE(type, name) type name = nullptr;
COINSTACK_GL_FUNCTIONS(COINSTACK_GL_DEFINE)
#undef COINSTACK_GL_DEFINE

const char* Load(ProcLoader loader) {
#define COINSTACK_GL_LOAD(type, name)                                     \
    name = reinterpret_cast<type>(loader("gl" #name));                    \
    if (!name) return "gl" #name;
    COINSTACK_GL_FUNCTIONS(COINSTACK_GL_LOAD)
#undef COINSTACK_GL_LOAD
    return nullptr;
}
}  // namespace gl
