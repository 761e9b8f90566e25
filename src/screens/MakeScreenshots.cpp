#include "screens/MakeScreenshots.h"
#include <algorithm>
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
    if (CheckEnter && CheckEnter()) TakeScreenshot();
}

void MakeScreenshots::TakeScreenshot() {
    const auto folder = ScreenCapture::Folder();
    counter = std::max(counter, ScreenCapture::LastNumber(folder) + 1);
    // The whole frame is written, so the screen's size names the file.
    const auto path = folder / ScreenCapture::FileName(counter, Screen::width(), Screen::height(), scene().name);
    _lastPath = path.string();
    ScreenCapture::CaptureScreenshot(path, [name = path.filename().string()](bool ok, const std::string& result) {
        if (ok) ScreenMessageController::ScreenLog("Screenshot " + name, glm::vec4(0.4f, 1.0f, 0.4f, 1.0f));
        else ScreenMessageController::ScreenLog(result, glm::vec4(1.0f, 0.4f, 0.4f, 1.0f), true);
    });
    ++counter;
}
