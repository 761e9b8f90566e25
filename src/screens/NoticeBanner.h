// A short message strip at the top of the screen, e.g. "your save could not be read".
#pragma once
#include <functional>
#include <string>
#include "platform/Component.h"
#include "platform/Ref.h"

class Text;
class Scene;
class Transform;

class NoticeBanner : public Component {
public:
    // Where the message comes from; polled each frame until it gives a text (the save loads
    // a frame after the scene starts). The clear action is called once the text is taken.
    std::function<std::string()> source;
    std::function<void()> clearSource;
    float showSeconds = 5.0f;
    Ref<GameObject> strip;
    Ref<Text> label;

    void Update() override;
    bool IsShowing() const { return _left > 0; }
    const std::string& shownText() const { return _shown; }

    // Builds the strip (hidden) under the canvas and returns the banner on it.
    static NoticeBanner* Build(Scene& scene, Transform* canvas);

private:
    float _left = 0;
    std::string _shown;
};
