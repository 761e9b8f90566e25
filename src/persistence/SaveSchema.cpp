/*
 * Builds what all schemas share and checks that array and embedded members name the right class.
 */
#include "persistence/SaveSchema.h"

namespace {
size_t nextIndex = 0;
}

SaveSchema::SaveSchema(std::string name, const std::type_info& type, const SaveSchema* base)
    : _name(std::move(name)), _arrayName(_name + "[]"), _type(&type), _base(base), _index(nextIndex++) {
    // Copies the base's members as they stand now; Member() later inserts the class's own ahead of
    // them.
    if (base) _members = base->Members();
}

void SaveSchema::Need(const SaveSchema* element, const std::type_info& type, const std::string& member) const {
    if (!element) throw std::logic_error(_name + "." + member + " needs the schema of its items");
    if (*element->_type != type) throw std::logic_error(_name + "." + member + " names the schema of another class");
}
