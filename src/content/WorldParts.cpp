/*
 * Adds a save component to the object and stamps its key.
 */
#include "content/WorldParts.h"
#include "persistence/SavableEntity.h"
#include "platform/GameObject.h"

SavableEntity* Entity(Component& on, int id) {
    auto* e = on.gameObject().AddComponent<SavableEntity>();
    e->_uniqueID = id;
    return e;
}
