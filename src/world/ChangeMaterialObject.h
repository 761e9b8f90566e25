// A renderer that shows one of two materials, switched by a material-change zone.
#pragma once
#include <memory>
#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/Ref.h"

struct ChangeMaterialObject {
    Ref<MeshRenderer> selfRenderer;
    std::shared_ptr<Material> firstMaterial;
    std::shared_ptr<Material> secondMaterial;

    void SetFirstMaterial() const { SetMaterial(firstMaterial); }
    void SetSecondMaterial() const { SetMaterial(secondMaterial); }
    void SetMaterial(const std::shared_ptr<Material>& material) const {
        if (MeshRenderer* r = selfRenderer.Get(); r && material) r->SetMaterial(material);
    }
};
