// One renderer with a list of colour materials: the player's colour choice picks one of them.
#pragma once
#include <memory>
#include <vector>
#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/Ref.h"

struct ColorizeObject {
    Ref<MeshRenderer> renderer;
    std::vector<std::shared_ptr<Material>> materials;

    // A number outside the list (a damaged save, a look with fewer colours) keeps the current material.
    void SetMaterial(int materialNumber) const {
        if (materialNumber < 0 || materialNumber >= static_cast<int>(materials.size())) return;
        if (MeshRenderer* r = renderer.Get()) r->SetMaterial(materials[static_cast<std::size_t>(materialNumber)]);
    }
};
