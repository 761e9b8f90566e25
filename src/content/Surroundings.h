// The grass and trees around the rooms, so the view never ends in the sky.
#pragma once

class GameObject;
class Scene;

// Returns the object holding all of it (`Outside`).
GameObject* BuildSurroundings(Scene& scene);
