// The character's selectable looks (procedural figures) and the skin manager that shows and switches them.
#pragma once

class PlayerController;
class Scene;
class SkinManager;
class Transform;

class LookTemplates {
public:
    static constexpr int kLooks = 4;
    static constexpr int kColours = 3;
    // Where the display row's spots stand across the selection camera's view.
    static const float kRowX[kLooks];
    // Builds the skin manager under the character with every look, its display spots, its presentation
    // spot and the cameras that frame the looks; hooks it to the player.
    static SkinManager* Build(Scene& scene, Transform& character, PlayerController& player);
    // A look's display name (the selection screen's labels).
    static const char* Name(int look);
    static bool IsFemale(int look);
};
