// The pieces every look of the world is built from: coloured meshes, invisible solid blocks, colours as 0xRRGGBB.
#pragma once
#include <string>
#include <glm/glm.hpp>
#include "platform/Mesh.h"

class GameObject;
class Scene;
class Transform;

// A colour written as 0xRRGGBB, with an alpha.
glm::vec4 Hex(unsigned rgb, float alpha = 1.0f);

// A procedural mesh at a local position and scale, with a material of its own named after the
// object (so one prop's look can change without touching the others).
GameObject* Prop(Scene& scene, const std::string& name, MeshKind kind, glm::vec3 pos, glm::vec3 scale, glm::vec4 colour,
                 Transform* parent = nullptr, float gloss = 0.2f, glm::vec3 emission = glm::vec3(0.0f));

// An empty object at a local position: the joint a figure's limb or a spot turns and moves about.
Transform* Pivot(Scene& scene, const std::string& name, Transform* parent, glm::vec3 pos);

// A solid, invisible block the character cannot walk through; the workers' mesh is carved
// around it while it stands on a floor.
GameObject* Blocker(Scene& scene, const std::string& name, glm::vec3 pos, glm::vec3 size, Transform* parent);
