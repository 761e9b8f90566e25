// Builds the player character: the capsule figure, its two stacks, zones, arrow, head bar and money displays.
#pragma once
#include <vector>

class CameraAxisMove;
class ListResources;
class MoneyDisplay;
class PlayerController;
class Resource;
class Scene;
class Transform;
class VirtualCamera;

struct PlayerBuildOptions {
    ListResources* table = nullptr;
    // The canvas the money displays go on; none means no displays.
    Transform* canvas = nullptr;
    // Save ids of the player, its main stack and its movement.
    int playerId = 100;
    int stackId = 101;
    int moveId = 102;
    // Visible items per column.
    int visibleItems = 10;
    // The selectable looks (a new player chooses one first); without them a single figure is worn.
    bool withLooks = false;
};

class PlayerTemplates {
public:
    // The player, switched on once its scene data is in place.
    static PlayerController* Build(Scene& scene, const PlayerBuildOptions& options);
    // A rig that follows the player over the floor with a camera looking down at it from behind.
    static VirtualCamera* BuildFollowCamera(Scene& scene, Transform& player);
    // The counters' template for a money display.
    static MoneyDisplay* BuildMoneyDisplay(Scene& scene, Transform* canvas, const char* name);
};
