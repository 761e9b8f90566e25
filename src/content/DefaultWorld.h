// Builds the default world into a scene: two rooms of farms, banks and worker houses, the player, camera, canvas and
// game controller.
#pragma once

class Scene;

// Installed as the game runtime's world builder; the scene already has its physics.
void BuildDefaultWorld(Scene& scene);
