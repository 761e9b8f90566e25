/*
 * Adds degreesPerSecond times frame time to the local yaw, standing still while FastForward is
 * enabled.
 */
#include "content/Spinner.h"
#include "platform/FastForward.h"
#include "platform/Time.h"
#include "platform/Transform.h"

void Spinner::Update() {
    if (FastForward::enabled()) return;
    glm::vec3 e = transform().localEulerAngles();
    e.y += degreesPerSecond * Time::deltaTime();
    transform().SetLocalEulerAngles(e);
}
