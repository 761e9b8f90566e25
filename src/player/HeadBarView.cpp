/*
 * Turns the image's fill amount into the width of a bar in the world, hiding the frame at 0.001 or
 * less; with width 2 and amount 0.25 the fill is 0.5 wide and centred at x -0.75.
 */
#include "player/HeadBarView.h"
#include <algorithm>
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/ui/Image.h"

void HeadBarView::LateUpdate() {
    Image* img = image.Get();
    const float amount = img ? std::clamp(img->fillAmount, 0.0f, 1.0f) : 0.0f;
    const bool show = amount > 0.001f;
    if (GameObject* f = frame.Get(); f && f->activeSelf() != show) f->SetActive(show);
    if (!fill || !show) return;
    glm::vec3 s = fill->localScale();
    s.x = width * amount;
    fill->SetLocalScale(s);
    // Grows from the left edge.
    fill->SetLocalPosition({-width * 0.5f + s.x * 0.5f, 0.0f, -0.01f});
}
