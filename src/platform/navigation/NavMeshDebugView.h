// A development aid: a key shows the scene's navigation mesh as glowing lines on the floor.
#pragma once
#include <memory>
#include <vector>
#include <glm/glm.hpp>
#include "platform/Component.h"
#include "platform/input/Key.h"

class Mesh;
class MeshRenderer;

class NavMeshDebugView : public Component {
public:
    Key toggleKey = Key::F4;
    // Width of a drawn edge and its height over the mesh.
    float lineWidth = 0.05f;
    float lift = 0.03f;
    // The lines are redrawn this often while shown, so carved obstacles show up.
    float refreshSeconds = 0.5f;

    bool IsShown() const { return _shown; }
    void SetShown(bool shown);

    void Awake() override;
    void Update() override;

private:
    void Rebuild();

    bool _shown = false;
    float _sinceRebuild = 0;
    std::shared_ptr<Mesh> _mesh;
    MeshRenderer* _renderer = nullptr;
    std::vector<glm::vec3> _segments;
};
