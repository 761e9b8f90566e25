// The top row of the screen names the room the player stands in; the money bar sits below it,
// so nothing drawn in the world can hide the name.
#pragma once
#include <string>
#include <vector>
#include "platform/Component.h"
#include "platform/Ref.h"

class PlayerController;
class Text;
class Transform;
class Scene;

class RoomTitle : public Component {
public:
    Ref<PlayerController> player;
    Ref<Text> label;
    // One per room, in layout order.
    std::vector<std::string> titles;

    void LateUpdate() override;

    // The banner on the canvas, with a title for every room of the layout.
    static RoomTitle* Build(Scene& scene, Transform* canvas, PlayerController* player);
};
