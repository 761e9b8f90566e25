// The grass and trees around the rooms, so the view never ends in the sky.
#pragma once

class Scene;

void BuildSurroundings(Scene& scene);
