// The look screens of the canvas: the first-start look selection and the decoration window with its pages.
#pragma once
#include <vector>

class CanvasController;
class Chunk;
class PlayerController;
class Scene;
class Transform;

class LookScreens {
public:
    // Both screens under the canvas, registered with the canvas controller. Script paths:
    // Canvas/SelectGenderScreen/Visual/Look0..3, /Left, /Right, /Select; Canvas/DecorationWindow/Visual/
    // Tabs/Upgrades|Looks|Room1|Room2, /Close, the upgrade pages' Visual/Buttons/Button0..2 and the look
    // page's Visual/Gender0..3, Colour0..2.
    static void Build(Scene& scene, Transform& canvas, CanvasController& controller, PlayerController& player,
                      const std::vector<Chunk*>& rooms);
};
