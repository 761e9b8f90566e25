// Development aid: a key (or the right mouse button) writes the screen as a numbered PNG into
// the data folder's Screenshots/, never over an earlier shot; the result shows on the overlay.
#pragma once
#include <functional>
#include <string>
#include "platform/Component.h"

enum class EnterType { RightButton = 0, Space = 1 };

class MakeScreenshots : public Component {
public:
    // Scene data.
    EnterType enterType = EnterType::Space;
    // The number the next shot gets at least; shots already in the folder push it further.
    int counter = 1;

    void Start() override;
    void Update() override;

    // Asks for the shot of the frame being drawn.
    void TakeScreenshot();
    // The path of the last shot asked for.
    const std::string& lastPath() const { return _lastPath; }

private:
    std::function<bool()> CheckEnter;
    std::string _lastPath;
};
