#include "production/EnvironmentPage.h"
#include "platform/GameObject.h"
#include "world/Chunk.h"

void EnvironmentPage::Init() {
    const Chunk* room = chunk.Get();
    const bool open = room && room->IsActive();
    for (const Ref<GameObject>& o : lockedObjects)
        if (GameObject* go = o.Get()) go->SetActive(!open);
    for (const Ref<GameObject>& o : unlockedObjects)
        if (GameObject* go = o.Get()) go->SetActive(open);
}
