// Surface look of a mesh: a colour plus named float properties such as "_Dissolve".
#pragma once
#include <map>
#include <memory>
#include <string>
#include <glm/glm.hpp>
#include "platform/Object.h"

class Material : public Object {
public:
    explicit Material(glm::vec4 color = glm::vec4(1.0f), std::string name = "Material")
        : color(color), name(std::move(name)) {}

    glm::vec4 color;
    std::string name;
    // 0 = matte, 1 = a sharp bright highlight (coins, glass).
    float glossiness = 0.2f;
    // Adds its own light, unaffected by shadows (screens, lamps).
    glm::vec3 emission{0.0f};

    void SetFloat(const std::string& property, float value) { _floats[property] = value; }
    float GetFloat(const std::string& property) const;
    bool HasProperty(const std::string& property) const { return _floats.count(property) != 0; }
    const std::map<std::string, float>& floats() const { return _floats; }

    void SetColor(const glm::vec4& c) { color = c; }

    // A new material with the same values, for per-object edits of a shared look.
    std::shared_ptr<Material> Clone() const;

    std::string ToString() const override { return name; }

private:
    std::map<std::string, float> _floats;
};
