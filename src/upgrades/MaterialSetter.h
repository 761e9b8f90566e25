// A room-look level's material assignment: every listed renderer gets the whole materials array.
#pragma once
#include <memory>
#include <vector>
#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/Ref.h"

struct MaterialSetter {
    std::vector<Ref<MeshRenderer>> renderers;
    std::vector<std::shared_ptr<Material>> materials;

    void SetMaterial() const {
        for (const Ref<MeshRenderer>& renderer : renderers)
            if (renderer) renderer->materials = materials;
    }
};
