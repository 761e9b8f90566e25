/*
 * Owns the resource table for one run and keeps the process-wide registration pointing at it.
 */
#include "content/WorldResources.h"
#include "core/ListResources.h"
#include "core/Resource.h"
#include "content/ResourceItemTemplates.h"

WorldResources::WorldResources() : _table(ListResources::CreateDefault()) {
    // A table left registered by an earlier world of this process would hold dead templates.
    ListResources::ResetInstance();
    // Singleton() registers only into an empty slot, so the reset has to come first.
    _table->Singleton();
    ResourceItemTemplates::AttachTo(*_table);
}

WorldResources::~WorldResources() {
    // The comparison leaves another world's registration alone.
    if (ListResources::Instance() == _table.get()) ListResources::ResetInstance();
}

void WorldResources::OnDestroy() {
    if (ListResources::Instance() == _table.get()) ListResources::ResetInstance();
}

Resource* WorldResources::Kind(int number) const {
    // Unlike ListResources::GetResource, this neither logs a bad number nor triggers the starting
    // budget.
    if (number < 0 || number >= static_cast<int>(_table->resourcesCount.size())) return nullptr;
    return _table->resourcesCount[static_cast<std::size_t>(number)].resource;
}
