/*
 * Small factories that create an object under a parent, place it in local space and return a
 * pointer the scene keeps ownership of.
 */
#include "content/Prop.h"
#include <memory>
#include "platform/GameObject.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/Scene.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/physics/BoxCollider.h"

// Each byte is shifted down, masked and divided by 255, so 0xFF8000 gives 1, 0.502, 0. Bits above
// the lowest 24 are ignored.
glm::vec4 Hex(unsigned rgb, float alpha) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

GameObject* Prop(Scene& scene, const std::string& name, MeshKind kind, glm::vec3 pos, glm::vec3 scale, glm::vec4 colour,
                 Transform* parent, float gloss, glm::vec3 emission) {
    GameObject* go = scene.CreateGameObject(name, parent);
    go->transform().SetLocalPosition(pos);
    go->transform().SetLocalScale(scale);
    // A fresh material per call. The object gets no collider, so a prop is only seen, never bumped
    // into.
    auto material = std::make_shared<Material>(colour, name);
    material->glossiness = gloss;
    material->emission = emission;
    go->AddComponent<MeshRenderer>(Mesh::Procedural(kind), material);
    return go;
}

// Size goes to the collider and the object's scale stays 1, so children are not stretched.
GameObject* Blocker(Scene& scene, const std::string& name, glm::vec3 pos, glm::vec3 size, Transform* parent) {
    GameObject* go = scene.CreateGameObject(name, parent);
    go->transform().SetLocalPosition(pos);
    go->AddComponent<BoxCollider>()->SetSize(size);
    go->AddComponent<NavMeshObstacle>();
    return go;
}

Transform* Pivot(Scene& scene, const std::string& name, Transform* parent, glm::vec3 pos) {
    GameObject* go = scene.CreateGameObject(name, parent);
    go->transform().SetLocalPosition(pos);
    return &go->transform();
}
