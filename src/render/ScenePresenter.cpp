/*
 * Carries a window frame from loading GL to submitting ImGui's draw data. Init starts ImGui before
 * filling the font atlas that lives in its context, and starts the scene renderer last. Draw
 * brings the atlas up to date before the ImGui frame opens, then renders the 3D scene straight
 * through GL, while canvases, joystick and debug windows are only queued and come out together at
 * the end, on top of it. The _imgui flag tells ProcessEvent and Shutdown whether there is a
 * context to work on.
 */
#include "render/ScenePresenter.h"
#include <SDL2/SDL.h>
#include <fmt/format.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>
#include "platform/Camera.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/input/FixedJoystick.h"
#include "render/GlFunctions.h"
#include "render/ImGuiImmediateGui.h"

ScenePresenter::~ScenePresenter() { Shutdown(); }

bool ScenePresenter::Init(SDL_Window* window, void* glContext, Scene& scene, const std::filesystem::path& assetsDir,
                          std::string& error) {
    // A non-null result names the missing entry point. Nothing has been created by then, so there
    // is nothing to undo.
    if (const char* missing = gl::Load(SDL_GL_GetProcAddress)) {
        error = std::string("OpenGL entry point missing: ") + missing;
        return false;
    }
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Null names turn off ImGui's default files, so no window layout is saved or restored between
    // runs.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    ImGui::StyleColorsLight();
    ImGui::GetStyle().WindowRounding = 6.0f;
    if (!ImGui_ImplSDL2_InitForOpenGL(window, glContext) ||
        !ImGui_ImplOpenGL3_Init(gl::IsEs() ? "#version 300 es" : "#version 330 core")) {
        error = "ImGui could not start on this window";
        ImGui::DestroyContext();
        return false;
    }
    // Set only once both backends run. The failures further down return with it set, which leaves
    // the teardown of ImGui to Shutdown.
    _imgui = true;
    // Files and scene texts are gathered before the first Build, so a single atlas covers them
    // all; a text that turns up later costs a full rebuild.
    _font.RequireFilesIn(assetsDir);
    _font.RequireScene(scene);
    if (!_font.Build(*io.Fonts, error)) return false;
    io.FontDefault = _font.FontFor(18.0f);
    if (!_renderer.Init(error)) return false;
    // GetString may return null, which must not reach the formatter, hence the "unknown" fallback.
    const char* name = reinterpret_cast<const char*>(gl::GetString(GL_RENDERER));
    _rendererDescription = fmt::format("{}{}", name ? name : "unknown",
                                       _renderer.softwareRasteriser() ? " (software: planar shadows)" : "");
    Log::Write(LogLevel::Info, "OpenGL renderer: " + _rendererDescription);
    return true;
}

void ScenePresenter::Shutdown() {
    _renderer.Shutdown();
    // Clearing the flag lets the destructor run after an explicit Shutdown without destroying the
    // ImGui context twice.
    if (_imgui) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
        _imgui = false;
    }
}

// ImGui is given every event once it runs, but the answer follows the event's kind: a key press is
// not held back because the mouse is over a window. Window, quit and other events return false, so
// the game still handles them.
bool ScenePresenter::ProcessEvent(const SDL_Event& event) {
    if (!_imgui) return false;
    ImGui_ImplSDL2_ProcessEvent(&event);
    const ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL: return io.WantCaptureMouse;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT: return io.WantCaptureKeyboard;
        default: return false;
    }
}

// Scans at once instead of waiting for the 15-frame turn in RebuildFontsIfNeeded. It may recreate
// the font texture, so it needs the GL context current and must be called outside an ImGui frame.
void ScenePresenter::RefreshFonts(Scene& scene) {
    _font.RequireScene(scene);
    RebuildFontsIfNeeded(scene);
}

// Must run before ImGui::NewFrame, which locks the atlas against changes until the frame ends.
void ScenePresenter::RebuildFontsIfNeeded(Scene& scene) {
    // New texts appear as the game runs (a panel's label set later); twice a second is plenty.
    if (_frames % 15 == 0) _font.RequireScene(scene);
    // The flag is tested on every frame, so a text required from elsewhere between two scans is
    // still picked up at the next Draw.
    if (!_font.dirty()) return;
    std::string error;
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    if (!_font.Build(*ImGui::GetIO().Fonts, error)) Log::Notice(LogLevel::Error, error);
    // Build clears the atlas and with it the old ImFont objects, so the default font has to be
    // looked up again before the new texture is made.
    ImGui::GetIO().FontDefault = _font.FontFor(18.0f);
    ImGui_ImplOpenGL3_CreateFontsTexture();
}

// Centre and knob are relative to the game area, and offset moves them into window coordinates.
// The foreground list keeps the stick above ImGui windows. The knob's size follows the base: a
// radius of 100 gives a knob of 45.
void ScenePresenter::DrawJoystick(const FixedJoystick& j, glm::vec2 offset) {
    ImDrawList* list = ImGui::GetForegroundDrawList();
    const ImVec2 c(j.centre.x + offset.x, j.centre.y + offset.y);
    const glm::vec2 k = j.KnobPosition() + offset;
    list->AddCircleFilled(c, j.radius, IM_COL32(30, 30, 40, 60), 48);
    list->AddCircle(c, j.radius, IM_COL32(255, 255, 255, 170), 48, 4.0f);
    list->AddCircleFilled({k.x, k.y}, j.radius * 0.45f, IM_COL32(255, 255, 255, 220), 40);
    list->AddCircle({k.x, k.y}, j.radius * 0.45f, IM_COL32(60, 60, 80, 120), 40, 2.0f);
}

void ScenePresenter::Draw(Scene& scene, glm::ivec2 drawable, glm::ivec4 vp, const FixedJoystick* joystick,
                          const GameObject* pressed) {
    ++_frames;
    RebuildFontsIfNeeded(scene);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    // Passed anew each frame because a rebuild replaces both the texture and the font pointers.
    _renderer.SetLabelFont(static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(io.Fonts->TexID)), _font.largest());

    // Bars outside the game area (the renderer clears the area itself).
    const bool bars = vp.x > 0 || vp.y > 0 || vp.z < drawable.x || vp.w < drawable.y;
    // Without a main camera Render is not called, so the whole window is cleared here too;
    // otherwise old pixels would show behind the canvases.
    if (bars || !Camera::main()) {
        gl::Viewport(0, 0, drawable.x, drawable.y);
        gl::ClearColor(0.05f, 0.05f, 0.07f, 1.0f);
        gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }

    // ImGui works in window points; scale to the drawable for high-density displays.
    const float sx = io.DisplaySize.x > 0 ? static_cast<float>(drawable.x) / io.DisplaySize.x : 1.0f;
    const float sy = io.DisplaySize.y > 0 ? static_cast<float>(drawable.y) / io.DisplaySize.y : 1.0f;
    // The viewport counts y from the top and GL from the bottom, so the lower edge is subtracted
    // from the drawable's height. With a drawable 1440 high, sy = 2, vp.y = 10 and vp.w = 700, the
    // GL y is 1440 - 710 * 2 = 20.
    Viewport glVp{static_cast<int>(static_cast<float>(vp.x) * sx),
                  drawable.y - static_cast<int>(static_cast<float>(vp.y + vp.w) * sy),
                  static_cast<int>(static_cast<float>(vp.z) * sx), static_cast<int>(static_cast<float>(vp.w) * sy)};
    if (Camera* cam = Camera::main()) _renderer.Render(scene, *cam, glVp);

    const glm::vec2 offset(static_cast<float>(vp.x), static_cast<float>(vp.y));
    // The background list lies under all ImGui windows, yet over the 3D scene, which is already in
    // the framebuffer.
    _canvas.Draw(scene, *ImGui::GetBackgroundDrawList(), _font, offset, glm::vec2(vp.z, vp.w), pressed);
    if (joystick && joystick->PointerHeld() && joystick->isActiveAndEnabled()) DrawJoystick(*joystick, offset);
    // The scene's debug windows, laid out in the game area.
    ImGuiImmediateGui gui(_font, offset, glm::vec2(vp.z, vp.w));
    scene.Broadcast([&gui](Component& c) {
        if (c.enabled()) c.OnGUI(gui);
    });
    // Has to come before ImGui::Render, which closes the frame; windows begun after it would have
    // no frame to belong to.
    if (overlay) overlay();
    ImGui::Render();
    gl::Viewport(0, 0, drawable.x, drawable.y);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}
