// One place of a storage grid: a fixed local position and at most one item lying on it.
#pragma once
#include <memory>
#include <glm/vec3.hpp>
#include "core/StorableItem.h"
#include "platform/Event.h"
#include "platform/Ref.h"

class CoinPosition : public std::enable_shared_from_this<CoinPosition> {
public:
    explicit CoinPosition(glm::vec3 position) : _position(position) {}
    ~CoinPosition() { Release(); }
    CoinPosition(const CoinPosition&) = delete;
    CoinPosition& operator=(const CoinPosition&) = delete;

    const glm::vec3& Position() const { return _position; }
    bool IsFeel() const { return _resource.Get() != nullptr; }
    StorableItem* Item() const { return _resource.Get(); }

    // Holds the item until it is taken. A take of an item that has meanwhile moved to
    // another place leaves this place alone, because the handler checks it still holds it.
    void SetResource(StorableItem* item) {
        Release();
        _resource = item;
        if (!item) return;
        std::weak_ptr<CoinPosition> self = weak_from_this();
        _takeId = item->OnTake.Subscribe([self, item] {
            if (auto place = self.lock(); place && place->_resource.Get() == item) place->Release();
        });
    }
    void Release() {
        if (StorableItem* item = _resource.Get(); item && _takeId != 0) item->OnTake.Unsubscribe(_takeId);
        _takeId = 0;
        _resource.Reset();
    }

private:
    glm::vec3 _position;
    Ref<StorableItem> _resource;
    EventHandlerId _takeId = 0;
};
