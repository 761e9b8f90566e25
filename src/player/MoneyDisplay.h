// A wallet's row of counters at the top of the screen, one per resource kind, in creation order.
#pragma once
#include <map>
#include <vector>
#include <glm/vec2.hpp>
#include "platform/Component.h"
#include "platform/Scene.h"

class CanvasMoney;
class GameObject;
class Resource;
class ResourceCount;
class Transform;

class MoneyDisplay : public Component {
public:
    // Builds one counter (an object with a CanvasMoney).
    Template canvasMoneyTemplate;
    // Where the n-th counter goes: first + n × step (anchored canvas pixels).
    glm::vec2 firstCounterPosition{0.0f};
    glm::vec2 counterStep{0.0f, -90.0f};
    // Counters showing 0 step aside and the others close up, except the counter of `alwaysShown`,
    // so the bar lists what the player holds.
    bool hideEmptyCounters = false;
    Resource* alwaysShown = nullptr;

    std::map<Resource*, CanvasMoney*> canvasMoneyDict;

    // Creates counters for the kinds that have none yet; existing counters keep their numbers.
    void DisplayResources(const std::vector<ResourceCount>& list);
    void SetMoneyCount(Resource* kind, int count);
    // The kind's counter; null when the kind has none.
    Transform* GetCanvasMoneyTransform(Resource* kind) const;
    void SetActive(bool isActive);
    int CounterCount() const { return static_cast<int>(canvasMoneyDict.size()); }
    // Counters in creation order.
    const std::vector<CanvasMoney*>& Counters() const { return _order; }

private:
    // Places the shown counters one step apart, in creation order.
    void Layout();

    struct Placed {
        GameObject* root;
        Resource* kind;
    };
    std::vector<CanvasMoney*> _order;
    std::vector<Placed> _placed;
};
