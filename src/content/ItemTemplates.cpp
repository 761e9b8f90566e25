/*
 * Builds a factory for one resource kind: LookFor turns the asset name into shape, size and
 * colour, and ForKind bakes these into a lambda that creates an item whenever it is called.
 */
#include "content/ItemTemplates.h"
#include <memory>
#include "platform/GameObject.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "player/Resource3D.h"

namespace {

struct ItemLook {
    MeshKind mesh;
    glm::vec3 scale;
    glm::vec4 colour;
    float gloss;
    glm::vec3 emission;
};

// Any name not listed falls through to the glowing special coin, so a misspelt kind shows up as
// one.
ItemLook LookFor(const std::string& name) {
    if (name == "Dollar") return {MeshKind::Box, {0.62f, 0.08f, 0.34f}, {0.36f, 0.74f, 0.38f, 1}, 0.15f, {0, 0, 0}};
    if (name == "Exchange") return {MeshKind::Coin, {0.5f, 0.9f, 0.5f}, {0.97f, 0.66f, 0.13f, 1}, 0.8f, {0.08f, 0.05f, 0}};
    if (name == "Ethereum") return {MeshKind::Coin, {0.5f, 0.9f, 0.5f}, {0.52f, 0.56f, 0.93f, 1}, 0.8f, {0.02f, 0.02f, 0.08f}};
    if (name == "Dogecoin") return {MeshKind::Coin, {0.5f, 0.9f, 0.5f}, {0.86f, 0.78f, 0.45f, 1}, 0.7f, {0.04f, 0.03f, 0}};
    // Special coins: bigger, and they glow.
    return {MeshKind::Coin, {0.8f, 1.2f, 0.8f}, {1.0f, 0.35f, 0.75f, 1}, 1.0f, {0.35f, 0.1f, 0.25f}};
}

}  // namespace

Template ItemTemplates::ForKind(const std::string& assetName) {
    const ItemLook look = LookFor(assetName);
    // One material per kind: thousands of items share it.
    auto material = std::make_shared<Material>(look.colour, assetName + "Item");
    material->glossiness = look.gloss;
    material->emission = look.emission;
    const std::string name = assetName + "Item";
    // Captured by value because the lambda outlives this call; the copied pointer keeps the shared
    // material alive.
    return [look, material, name](Scene& scene, Transform* parent) {
        GameObject* go = scene.CreateGameObject(name, parent);
        go->AddComponent<Resource3D>();
        GameObject* body = scene.CreateGameObject("Body", &go->transform());
        // The scale sits on the child, so the root stays at its default scale and can be moved or
        // resized without regard to the mesh.
        body->transform().SetLocalScale(look.scale);
        body->AddComponent<MeshRenderer>(Mesh::Procedural(look.mesh), material);
        return go;
    };
}
