#include "content/Surroundings.h"
#include <cmath>
#include "content/Prop.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

GameObject* BuildSurroundings(Scene& scene) {
    GameObject* outside = scene.CreateGameObject("Outside");
    // In tiles: where lighting is worked out per corner (software rasterisers), one 90 m face
    // would take the fog of its far corners right up to the walls.
    for (int ix = 0; ix < 9; ++ix)
        for (int iz = 0; iz < 8; ++iz)
            Prop(scene, "Grass", MeshKind::Box,
                 {8 - 40 + 10.0f * static_cast<float>(ix), -0.6f, -35 + 10.0f * static_cast<float>(iz)},
                 {10.05f, 1, 10.05f}, Hex(0x7CC97A), &outside->transform());
    Blocker(scene, "GrassBlock", {8, -0.6f, 0}, {90, 1, 80}, &outside->transform());
    const glm::vec2 trees[] = {{-11, -6}, {-10, 0}, {-12, 5}, {-9, 10},  {-3, 13}, {5, 12.5f},   {14, 13},  {24, 12},
                               {28, 5},   {27, -3}, {26, -9}, {-6, -12}, {4, -13}, {12, -12.5f}, {20, -12}, {-13, -11}};
    for (const glm::vec2& p : trees) {
        const float s = 0.8f + 0.3f * std::fmod(std::abs(p.x * 7.0f + p.y * 3.0f), 3.0f) / 3.0f;
        Prop(scene, "Trunk", MeshKind::Cylinder, {p.x, 0.5f * s, p.y}, {0.35f * s, 1.0f * s, 0.35f * s}, Hex(0x9C6B4E),
             &outside->transform());
        Prop(scene, "Leaves", MeshKind::Sphere, {p.x, 1.7f * s, p.y}, {1.8f * s, 1.6f * s, 1.8f * s}, Hex(0x6BCB77),
             &outside->transform());
    }
    return outside;
}
