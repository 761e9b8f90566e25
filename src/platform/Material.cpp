/*
 * Clone copies field by field because Object forbids copying, so a new field must be added there
 * too; GetFloat reads 0 for a property never set.
 */
#include "platform/Material.h"

float Material::GetFloat(const std::string& property) const {
    auto it = _floats.find(property);
    return it == _floats.end() ? 0.0f : it->second;
}

std::shared_ptr<Material> Material::Clone() const {
    auto m = std::make_shared<Material>(color, name);
    m->glossiness = glossiness;
    m->emission = emission;
    m->_floats = _floats;
    return m;
}
