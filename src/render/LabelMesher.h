// Turns world labels into glyph quads from the font atlas, ready to draw as plain triangles.
#pragma once
#include <vector>
#include <glm/glm.hpp>

class Camera;
class TextMesh;
struct ImFont;

// A label faces the camera (billboard) or lies in its transform's XY plane; an outlined one
// gets four dark copies under its letters. Labels behind the near plane are left out.
class LabelMesher {
public:
    struct Vertex {
        glm::vec3 position;
        glm::vec2 uv;
        glm::vec4 color;
    };

    // Replaces the vertices with the labels' triangles; returns how many labels were meshed.
    int Build(const std::vector<const TextMesh*>& texts, const Camera& camera, const ImFont& font);
    const std::vector<Vertex>& vertices() const { return _vertices; }

private:
    // Kept between frames so a warmed-up frame allocates nothing.
    std::vector<Vertex> _vertices;
};
