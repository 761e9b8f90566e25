// One count per carried stack: of its columns' counters only one is drawn, so labels of columns
// side by side never pile into each other whichever way the carrier turns.
#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"

class GameObject;
class JointStackColumn;
class MultiColumnJointStack;

class StackCountView : public Component {
public:
    Ref<MultiColumnJointStack> stack;
    // While this is shown (the head bar over the same carrier) no count is drawn.
    Ref<GameObject> yieldTo;

    // The column whose count is drawn: the non-empty one with the least room left, so a full
    // column's "MAX" always shows; the front one among equals. Null when none is drawn.
    JointStackColumn* Shown() const;

    void LateUpdate() override;
};
