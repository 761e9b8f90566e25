// A room's looks and the camera that frames the room while its looks are being upgraded.
#pragma once
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "world/FloorVisual.h"
#include "world/PropsVisual.h"
#include "world/WallsVisual.h"

struct ChunkVisualModule {
    Ref<FloorVisual> floorVisualModule;
    Ref<WallsVisual> wallsVisualModule;
    Ref<PropsVisual> propsVisualModule;
    Ref<GameObject> virtualCamera;
};
