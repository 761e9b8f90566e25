/*
 * Keeps one process-wide table of record schemas, held both as a list in registration order and as
 * a map by simple name. Register fills the two together; Find and Records read them.
 */
#include "persistence/SaveSchemaRegistry.h"

#include <stdexcept>
#include <string>
#include <unordered_map>

namespace {

struct Table {
    // Not owned: a registered schema must outlive every later lookup.
    std::vector<const SaveSchema*> records;
    std::unordered_map<std::string, const SaveSchema*> bySimpleName;
};

Table& Registered() {
    // Built on the first call, so a static initialiser elsewhere can already register.
    static Table table;
    return table;
}

}  // namespace

void SaveSchemaRegistry::Register(const SaveSchema& schema) {
    if (!schema.IsRecord()) throw std::logic_error(schema.Name() + " is a value class, not a record");
    Table& t = Registered();
    auto [it, added] = t.bySimpleName.try_emplace(std::string(schema.SimpleName()), &schema);
    if (!added) {
        if (it->second == &schema) return;
        throw std::logic_error("two record classes are named " + std::string(schema.SimpleName()));
    }
    // Reached only for a new name, so the list holds no schema twice.
    t.records.push_back(&schema);
}

const SaveSchema* SaveSchemaRegistry::Find(std::string_view className) {
    const Table& t = Registered();
    auto it = t.bySimpleName.find(std::string(SaveSchema::SimpleName(className)));
    return it == t.bySimpleName.end() ? nullptr : it->second;
}

const std::vector<const SaveSchema*>& SaveSchemaRegistry::Records() { return Registered().records; }
