// Draws a mesh at its object's transform with one material per submesh.
#pragma once
#include <memory>
#include <vector>
#include "platform/Component.h"
#include "platform/Material.h"
#include "platform/Mesh.h"

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) : sharedMesh(std::move(mesh)) {
        if (material) materials.push_back(std::move(material));
    }

    std::shared_ptr<Mesh> sharedMesh;
    // Submesh i uses materials[min(i, size - 1)].
    std::vector<std::shared_ptr<Material>> materials;
    bool castShadows = true;
    bool receiveShadows = true;

    Material* material() const { return materials.empty() ? nullptr : materials.front().get(); }
    void SetMaterial(std::shared_ptr<Material> m) {
        if (materials.empty()) materials.push_back(std::move(m));
        else materials.front() = std::move(m);
    }
};
