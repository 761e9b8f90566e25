#include "content/Spinner.h"
#include "platform/Time.h"
#include "platform/Transform.h"

void Spinner::Update() {
    glm::vec3 e = transform().localEulerAngles();
    e.y += degreesPerSecond * Time::deltaTime();
    transform().SetLocalEulerAngles(e);
}
