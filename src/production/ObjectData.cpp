/*
 * Answers a piece's mass, volume and object from its referenced components, so the answers follow
 * what those components hold now. Mass asks the live body on each call and falls back to the
 * stored number, while a measured volume is kept through _isSetVolume.
 */
#include "production/ObjectData.h"
#include "core/Extansions.h"
#include "platform/GameObject.h"

namespace Game::FreakObjects {

ObjectData::ObjectData(MeshRenderer* meshFilter_, MeshRenderer* renderer_, Rigidbody* rigidbody_,
                       std::optional<float> mass, std::optional<float> volume_)
    : meshFilter(meshFilter_), renderer(renderer_), rigidbody(rigidbody_) {
    if (mass) _mass = *mass;
    if (volume_) {
        volume = *volume_;
        _isSetVolume = true;
    }
}

float ObjectData::Mass() const {
    if (const Rigidbody* rb = rigidbody.Get()) return rb->mass();
    return _mass;
}

float ObjectData::Volume() {
    if (_isSetVolume) return volume;
    const MeshRenderer* holder = meshFilter.Get();
    // This zero is returned without setting the flag, so a mesh that arrives later is still
    // measured.
    if (!holder || !holder->sharedMesh) return 0.0f;
    volume = Extansions::Volume(*holder->sharedMesh);
    _isSetVolume = true;
    return volume;
}

GameObject* ObjectData::gameObject() const {
    const MeshRenderer* holder = meshFilter.Get();
    return holder ? &holder->gameObject() : nullptr;
}

}  // namespace Game::FreakObjects
