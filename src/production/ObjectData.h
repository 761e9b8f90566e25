// One breakable piece: its mesh, renderer and body, with a mass and a volume.
#pragma once
#include <optional>
#include "platform/MeshRenderer.h"
#include "platform/Ref.h"
#include "platform/physics/Rigidbody.h"

class GameObject;

namespace Game::FreakObjects {

class ObjectData {
public:
    // The mesh holder and the renderer are one component here; both names are kept apart so a
    // piece may take its look from another renderer than the one holding its shape.
    ObjectData(MeshRenderer* meshFilter, MeshRenderer* renderer, Rigidbody* rigidbody,
               std::optional<float> mass = std::nullopt, std::optional<float> volume = std::nullopt);

    Ref<MeshRenderer> meshFilter;
    Ref<MeshRenderer> renderer;
    // May be absent (the whole object before its first cut).
    Ref<Rigidbody> rigidbody;
    float volume = 0.0f;
    bool _isSetVolume = false;
    float _mass = 0.0f;

    // The body's mass when there is one.
    float Mass() const;
    // The stored volume, else the mesh's (kept from then on); 0 without a mesh.
    float Volume();
    // The mesh holder's object; null once it is gone.
    GameObject* gameObject() const;
};

}  // namespace Game::FreakObjects
