#include "production/EnvironmentPage.h"
#include "platform/GameObject.h"
#include "world/Chunk.h"

void EnvironmentPage::Init() {
    const Chunk* room = chunk.Get();
    // The first room has no door to buy and its record never reads open: it is open from the start.
    const bool open = room && (room->IsActive() || room->doors.empty());
    for (const Ref<GameObject>& o : lockedObjects)
        if (GameObject* go = o.Get()) go->SetActive(!open);
    for (const Ref<GameObject>& o : unlockedObjects)
        if (GameObject* go = o.Get()) go->SetActive(open);
}
