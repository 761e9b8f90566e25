/*
 * Each frame Shown picks at most one column, and LateUpdate enables that column's label and
 * disables the others.
 */
#include "player/StackCountView.h"
#include <limits>
#include "platform/GameObject.h"
#include "platform/TextMesh.h"
#include "player/JointStackColumn.h"
#include "player/MultiColumnJointStack.h"
#include "player/StackCounter.h"

JointStackColumn* StackCountView::Shown() const {
    MultiColumnJointStack* s = stack.Get();
    if (!s) return nullptr;
    if (GameObject* other = yieldTo.Get(); other && other->activeInHierarchy()) return nullptr;
    JointStackColumn* best = nullptr;
    float leastRoom = std::numeric_limits<float>::infinity();
    for (JointStackColumn* c : s->Columns) {
        if (!c || !c->stackCounter || c->ItemsCount() == 0) continue;
        // 7 items in a column of 10 leave room 3; a full column leaves 0 and beats it.
        const float room = c->capacity - static_cast<float>(c->ItemsCount());
        // The strict comparison keeps the earlier column on a tie.
        if (room < leastRoom) {
            best = c;
            leastRoom = room;
        }
    }
    return best;
}

void StackCountView::LateUpdate() {
    MultiColumnJointStack* s = stack.Get();
    if (!s) return;
    // When this is null no column matches it, so every label goes off.
    JointStackColumn* shown = Shown();
    for (JointStackColumn* c : s->Columns)
        if (c && c->stackCounter && c->stackCounter->tmpCounter) c->stackCounter->tmpCounter->SetEnabled(c == shown);
}
