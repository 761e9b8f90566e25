// The OpenGL 3.3 core entry points the renderer uses, looked up once from the context.
#pragma once
#include <cstddef>
#include <GL/glcorearb.h>

// The single list of entry points, written so that the caller passes in a macro X that is applied
// to each pair of pointer type and name. It is expanded three times: to declare the pointers
// below, then to define and to load them in the source file. One new entry here is therefore
// enough to add a function. Names leave out the "gl" prefix, which the loading step puts back:
// Clear is looked up as "glClear". Each entry is required, apart from DrawBuffer on ES, so adding
// a function that ES 3 lacks makes Load fail there.
#define COINSTACK_GL_FUNCTIONS(X)                                                                                      \
    X(PFNGLCREATESHADERPROC, CreateShader)                                                                             \
    X(PFNGLSHADERSOURCEPROC,                                                                                           \
      ShaderSource) X(PFNGLCOMPILESHADERPROC,                                                                          \
                      CompileShader) X(PFNGLGETSHADERIVPROC,                                                           \
                                       GetShaderiv) X(PFNGLGETSHADERINFOLOGPROC,                                       \
                                                      GetShaderInfoLog) X(PFNGLCREATEPROGRAMPROC,                      \
                                                                          CreateProgram) X(PFNGLATTACHSHADERPROC,      \
                                                                                           AttachShader)               \
        X(PFNGLLINKPROGRAMPROC,                                                                                        \
          LinkProgram) X(PFNGLGETPROGRAMIVPROC,                                                                        \
                         GetProgramiv) X(PFNGLGETPROGRAMINFOLOGPROC,                                                   \
                                         GetProgramInfoLog) X(PFNGLDELETESHADERPROC,                                   \
                                                              DeleteShader) X(PFNGLDELETEPROGRAMPROC,                  \
                                                                              DeleteProgram) X(PFNGLUSEPROGRAMPROC,    \
                                                                                               UseProgram)             \
            X(PFNGLGETUNIFORMLOCATIONPROC,                                                                             \
              GetUniformLocation) X(PFNGLUNIFORM1IPROC,                                                                \
                                    Uniform1i) X(PFNGLUNIFORM1FPROC,                                                   \
                                                 Uniform1f) X(PFNGLUNIFORM2FPROC,                                      \
                                                              Uniform2f) X(PFNGLUNIFORM3FPROC,                         \
                                                                           Uniform3f) X(PFNGLUNIFORM4FPROC, Uniform4f) \
                X(PFNGLUNIFORMMATRIX4FVPROC,                                                                           \
                  UniformMatrix4fv) X(PFNGLGENVERTEXARRAYSPROC,                                                        \
                                      GenVertexArrays) X(PFNGLBINDVERTEXARRAYPROC,                                     \
                                                         BindVertexArray) X(PFNGLDELETEVERTEXARRAYSPROC,               \
                                                                            DeleteVertexArrays) X(PFNGLGENBUFFERSPROC, \
                                                                                                  GenBuffers)          \
                    X(PFNGLBINDBUFFERPROC,                                                                             \
                      BindBuffer) X(PFNGLBUFFERDATAPROC,                                                               \
                                    BufferData) X(PFNGLBUFFERSUBDATAPROC,                                              \
                                                  BufferSubData) X(PFNGLDELETEBUFFERSPROC,                             \
                                                                   DeleteBuffers) X(PFNGLENABLEVERTEXATTRIBARRAYPROC,  \
                                                                                    EnableVertexAttribArray)           \
                        X(PFNGLVERTEXATTRIBPOINTERPROC,                                                                \
                          VertexAttribPointer) X(PFNGLVERTEXATTRIBDIVISORPROC,                                         \
                                                 VertexAttribDivisor) X(PFNGLDRAWELEMENTSINSTANCEDPROC,                \
                                                                        DrawElementsInstanced)                         \
                            X(PFNGLDRAWARRAYSINSTANCEDPROC, DrawArraysInstanced) X(PFNGLDRAWARRAYSPROC, DrawArrays) X( \
                                PFNGLDRAWELEMENTSPROC, DrawElements) X(PFNGLGENTEXTURESPROC, GenTextures)              \
                                X(PFNGLBINDTEXTUREPROC, BindTexture) X(PFNGLTEXIMAGE2DPROC, TexImage2D) X(             \
                                    PFNGLTEXPARAMETERIPROC,                                                            \
                                    TexParameteri) X(PFNGLTEXPARAMETERFVPROC,                                          \
                                                     TexParameterfv) X(PFNGLDELETETEXTURESPROC, DeleteTextures)        \
                                    X(PFNGLACTIVETEXTUREPROC,                                                          \
                                      ActiveTexture) X(PFNGLGENFRAMEBUFFERSPROC,                                       \
                                                       GenFramebuffers) X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)   \
                                        X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D) X(                      \
                                            PFNGLCHECKFRAMEBUFFERSTATUSPROC,                                           \
                                            CheckFramebufferStatus) X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers) \
                                            X(PFNGLDRAWBUFFERPROC, DrawBuffer) X(PFNGLREADBUFFERPROC, ReadBuffer) X(   \
                                                PFNGLVIEWPORTPROC, Viewport) X(PFNGLCLEARCOLORPROC,                    \
                                                                               ClearColor) X(PFNGLCLEARPROC, Clear)    \
                                                X(PFNGLENABLEPROC, Enable) X(PFNGLDISABLEPROC, Disable) X(             \
                                                    PFNGLBLENDFUNCPROC,                                                \
                                                    BlendFunc) X(PFNGLBLENDFUNCSEPARATEPROC,                           \
                                                                 BlendFuncSeparate) X(PFNGLDEPTHMASKPROC, DepthMask)   \
                                                    X(PFNGLDEPTHFUNCPROC, DepthFunc) X(PFNGLCULLFACEPROC, CullFace) X( \
                                                        PFNGLFRONTFACEPROC,                                            \
                                                        FrontFace) X(PFNGLPOLYGONOFFSETPROC,                           \
                                                                     PolygonOffset) X(PFNGLREADPIXELSPROC, ReadPixels) \
                                                        X(PFNGLPIXELSTOREIPROC,                                        \
                                                          PixelStorei) X(PFNGLGETERRORPROC,                            \
                                                                         GetError) X(PFNGLSCISSORPROC, Scissor)        \
                                                            X(PFNGLCOLORMASKPROC,                                      \
                                                              ColorMask) X(PFNGLGETSTRINGPROC,                         \
                                                                           GetString) X(PFNGLFINISHPROC, Finish)       \
                                                                X(PFNGLSTENCILFUNCPROC,                                \
                                                                  StencilFunc) X(PFNGLSTENCILOPPROC, StencilOp)        \
                                                                    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)     \
                                                                        X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer) \
                                                                            X(PFNGLRENDERBUFFERSTORAGEPROC,            \
                                                                              RenderbufferStorage)                     \
                                                                                X(PFNGLFRAMEBUFFERRENDERBUFFERPROC,    \
                                                                                  FramebufferRenderbuffer)             \
                                                                                    X(PFNGLDELETERENDERBUFFERSPROC,    \
                                                                                      DeleteRenderbuffers)             \
                                                                                        X(PFNGLBLITFRAMEBUFFERPROC,    \
                                                                                          BlitFramebuffer)

namespace gl {
// The semicolon belongs to this macro because the list puts no separator between its entries.
// X(PFNGLCLEARPROC, Clear) turns into "extern PFNGLCLEARPROC Clear;", which callers use as
// gl::Clear(mask). With extern, any number of source files can include this header while the one
// definition of each pointer stays in the source file; without it, each of them would define the
// pointers again and linking would fail.
#define COINSTACK_GL_DECLARE(type, name) extern type name;
// These are variables, not functions: each is null until Load has filled it, and calling one
// earlier jumps through a null pointer. There is one set for the whole program, so a second Load
// overwrites the pointers for all callers. Expanding the list inside the namespace keeps short
// names such as Clear, Enable and Finish from clashing with other global names.
COINSTACK_GL_FUNCTIONS(COINSTACK_GL_DECLARE)
#undef COINSTACK_GL_DECLARE

using ProcLoader = void* (*)(const char* name);

// A byte offset into the bound buffer, which the GL entry points take in a pointer argument.
inline const void* BufferOffset(std::size_t bytes) {
    // With a buffer object bound, GL reads the pointer argument of calls such as
    // VertexAttribPointer and DrawElements as a distance from the start of that buffer, so the
    // result is only a number in pointer form and must not be dereferenced. The unit is bytes, not
    // elements: the third index of a 32-bit index buffer is at 8, and the colour in
    // DrawList::Instance, which follows four vec4 of 16 bytes each, is at 64. Zero means the start
    // of the buffer.
    return reinterpret_cast<const void*>(bytes);  // NOLINT(performance-no-int-to-ptr): GL's own convention
}
// Looks every entry point up; returns the name of the first missing one, or null on success.
const char* Load(ProcLoader loader);
// The context is OpenGL ES 3 (a browser's WebGL 2), not desktop core: shaders get its header.
bool IsEs();
// The first line of every shader for this context, with ES's default precisions after it.
const char* ShaderHeader();
}  // namespace gl
