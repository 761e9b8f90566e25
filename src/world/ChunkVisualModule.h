// A room's looks and the camera that frames the room while its looks are being upgraded.
#pragma once
#include "platform/GameObject.h"
#include "platform/Ref.h"

// The floor, wall and prop looks join this record when the room looks exist.
struct ChunkVisualModule {
    Ref<GameObject> virtualCamera;
};
