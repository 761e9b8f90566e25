// Anything that can ride on a carried stack: it flies onto a slot and off to a receiver.
#pragma once
#include <functional>
#include <glm/glm.hpp>

class Resource;
class Transform;

class IStackable {
public:
    virtual ~IStackable() = default;
    virtual Transform& GetTransform() = 0;
    // Flies onto the slot and calls onAnimEnd once it has landed.
    virtual void MoveToStackAnimation(Transform& position, std::function<void()> onAnimEnd) = 0;
    // Becomes visible, flies to localPosition under parent and calls onAnimEnd on arrival.
    virtual void RemoveFromStackAnimation(Transform& parent, glm::vec3 localPosition,
                                          std::function<void()> onAnimEnd) = 0;
    // The item's kind, which decides the column it goes to.
    virtual Resource* GetResource() const = 0;
};
