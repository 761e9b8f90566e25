/*
 * Finds the buyer behind a collider by searching its object and then each parent, so the nearest
 * one wins; a collider object without the tag gives null even if a parent has it.
 */
#include "world/IBuyer.h"
#include "platform/GameObject.h"
#include "platform/physics/Collider.h"

IBuyer* IBuyer::FromCollider(const Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return nullptr;
    for (const Transform* t = &other.gameObject().transform(); t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (auto* buyer = dynamic_cast<IBuyer*>(c.get())) return buyer;
    return nullptr;
}
