// What the builders of the default world share while it is built: the scene, the resource kinds, the rooms and the save
// entities.
#pragma once
#include <vector>
#include "platform/Ref.h"

class Chunk;
class Component;
class SavableEntity;
class Scene;
class WorldResources;

struct WorldParts {
    Scene& scene;
    WorldResources* resources;
    // In layout order.
    std::vector<Chunk*> rooms;
    // The top-level save entities of the rooms and buildings, in save order.
    std::vector<Ref<SavableEntity>> entities;
};

// Gives the component's object the save entity `id` (the key of its records in the save file).
SavableEntity* Entity(Component& on, int id);
