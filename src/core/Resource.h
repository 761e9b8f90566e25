// A resource kind (dollars, a crypto-currency, special coins): icon, item template, analytics id.
#pragma once
#include <string>
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/ui/Sprite.h"

class Chunk;
class Resource3D;

// Kinds are compared by identity; the name only matters for lookups by CurrencyType.
class Resource {
public:
    Resource() = default;
    Resource(std::string assetName, std::string analyticsId, Sprite icon_ = {})
        : name(std::move(assetName)), icon(std::move(icon_)), _analyticsId(std::move(analyticsId)) {}
    Resource(const Resource&) = delete;
    Resource& operator=(const Resource&) = delete;

    // The asset's own name: "Exchange", "Ethereum", "Dogecoin", "Dollar" are looked up by it.
    std::string name;
    // Sprite shown on money displays and buttons.
    Sprite icon;
    // Builds the 3D item of one unit of this kind.
    Template resource3D;

    const Sprite& Icon() const { return icon; }
    const std::string& AnalyticsId() const { return _analyticsId; }
    void SetAnalyticsId(std::string id) { _analyticsId = std::move(id); }

    // Creates one item of this kind under spawnPosition, at its world pose. Item is the
    // item component type; it is a template parameter so this header does not need the
    // item class, which lives with the player's code.
    template <typename Item = Resource3D>
    Item* SpawnResource(Transform& spawnPosition, Chunk* chunkSpawnedIn) {
        if (!resource3D) return nullptr;
        GameObject* root = spawnPosition.gameObject().scene().Instantiate(resource3D, &spawnPosition);
        if (!root) return nullptr;
        Item* item = root->template GetComponent<Item>();
        if (!item) return nullptr;
        item->Init(this, chunkSpawnedIn);
        root->transform().SetPosition(spawnPosition.position());
        root->transform().SetEulerAngles(spawnPosition.eulerAngles());
        return item;
    }

private:
    std::string _analyticsId;
};
