// The small 3D count above a stack column ("7", or "MAX" when full).
#pragma once
#include <string>
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/tween/Tween.h"

class Camera;
class TextMesh;

class StackCounter : public Component {
public:
    std::string maxText = "MAX";
    TextMesh* tmpCounter = nullptr;
    std::string prevText;
    std::string postText;
    float height = 0;
    float moveUpDuration = 0;

    void SetActive(bool isActive);
    void SetCount(int count);
    void SetMaxCount();
    void Clear();
    // Raises the label to `height` + h over moveUpDuration.
    void MoveUp(float h);

    // The label's text (kept here too, so the counter works without a label attached).
    const std::string& text() const { return _text; }

    // Turns to face the main camera every frame (the camera is looked up once, at the first frame).
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetText(std::string t);
    std::string _text;
    Tween _moveTween;
    Ref<Camera> _camera;
};
