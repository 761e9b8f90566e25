/*
 * Start turns enterType into a trigger function, Update polls it, and TakeScreenshot picks a
 * number, builds the path and requests the capture with a callback that reports the outcome.
 * Changing enterType after Start has no effect.
 */
#include "screens/MakeScreenshots.h"
#include <algorithm>
#include <fmt/format.h>
#include <glm/glm.hpp>
#include "platform/Scene.h"
#include "platform/Screen.h"
#include "platform/ScreenCapture.h"
#include "platform/input/Input.h"
#include "screens/ScreenMessageController.h"

void MakeScreenshots::Start() {
    if (enterType == EnterType::RightButton) CheckEnter = [] { return Input::GetMouseButtonDown(1); };
    else CheckEnter = [] { return Input::GetKeyDown(Key::Space); };
}

void MakeScreenshots::Update() {
    // Calling an empty std::function throws, so the trigger is checked before use.
    if (CheckEnter && CheckEnter()) TakeScreenshot();
}

void MakeScreenshots::TakeScreenshot() {
    const auto folder = ScreenCapture::Folder();
    // The higher number wins: a counter of 1 with shot 7 as the folder's last gives 8.
    counter = std::max(counter, ScreenCapture::LastNumber(folder) + 1);
    // The whole frame is written, so the screen's size names the file.
    const auto path = folder / ScreenCapture::FileName(counter, Screen::width(), Screen::height(), scene().name);
    _lastPath = path.string();
    // The overlay's lines are short; the log has the whole path or the reason.
    ScreenCapture::CaptureScreenshot(path, [number = counter](bool ok, const std::string&) {
        if (ok)
            ScreenMessageController::ScreenLog(fmt::format("Screenshot {:02} saved", number),
                                               glm::vec4(0.4f, 1.0f, 0.4f, 1.0f));
        else
            ScreenMessageController::ScreenLog(fmt::format("Screenshot {:02} failed", number),
                                               glm::vec4(1.0f, 0.4f, 0.4f, 1.0f), true);
    });
    // Raised without waiting for the result, so a second request cannot reuse the number; the
    // callback keeps its own copy for the message.
    ++counter;
}
