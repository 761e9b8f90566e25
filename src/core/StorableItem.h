// An item of one resource kind as storages and producers see it (the 3D item derives from it).
#pragma once
#include <functional>
#include <optional>
#include <glm/vec3.hpp>
#include "core/ResourceStatus.h"
#include "platform/Component.h"
#include "platform/Event.h"

class Chunk;
class Resource;
class Transform;

// Storages, farms and the exchanger only need these few operations of an item; the full
// item (pick-up hooks, conversion, stack animations) builds on them.
class StorableItem : public Component {
public:
    // Set kind and room (called right after the item is created from its kind's template).
    virtual void Init(Resource* resource, Chunk* chunkSpawnedIn) = 0;
    virtual Resource* GetResource() const = 0;
    virtual Chunk* GetChunkSpawnedIn() const = 0;

    // Raised when the item is taken from where it lay.
    Event<> OnTake;
    void Take() { OnTake.Invoke(); }

    // Loose with physics (true) or held kinematically (false).
    virtual void SetActivePhysics(bool isActive) = 0;
    // Downward speed for a loose item.
    virtual void SetVelocity(float speed) = 0;
    // Stores the status and re-enables the pick-up trigger.
    virtual void SetResourceStatus(ResourceStatus status) = 0;
    virtual ResourceStatus GetResourceStatus() const = 0;

    // The one motion of every transfer: re-parent (keeping the world pose) and jump to the
    // local position (origin when none); a new jump replaces a running one.
    virtual void LocalJumpAlignment(Transform* parent, std::optional<glm::vec3> localPosition,
                                    std::function<void()> onEndMove) = 0;
};
