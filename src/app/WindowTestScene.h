// A small stand-in world for the window until the game's world is built into it: a floor,
// bright props, a coin column, labels, sparkles and a canvas panel with a button.
#pragma once

class Scene;

class WindowTestScene {
public:
    static void Build(Scene& scene);
};
