/*
 * Keeps a list of targets and, once a frame while its routine runs, turns the arrow toward the
 * nearest one. Adding the first target shows the visual and starts the routine; RemoveTarget on
 * the last one stops the routine and hides the visual. The routine and Target share the list,
 * where an owner reference tells whether the raw target pointer may still be read.
 */
#include "player/PlayerArrow.h"
#include <algorithm>
#include <glm/glm.hpp>
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "world/Building.h"

void PlayerArrow::Enable(Building* building) {
    if (!building) return;
    Transform* target = building->BuyTriggerTransform();
    if (!target) target = &building->transform();
    building->OnBuy.Subscribe([this, target, life = Ref<PlayerArrow>(this)] {
        if (life) RemoveTarget(target);
    });
    Enable(target);
}

void PlayerArrow::Enable(Transform* target, Event<>& onRemove) {
    if (!target) return;
    onRemove.Subscribe([this, target, life = Ref<PlayerArrow>(this)] {
        if (life) RemoveTarget(target);
    });
    Enable(target);
}

void PlayerArrow::Enable(Transform* target) {
    if (!target) return;
    if (!targetBuildings) targetBuildings.emplace();
    const bool wasEmpty = targetBuildings->empty();
    // The owner reference empties when the object is destroyed, which the raw target pointer
    // cannot show, so it is checked before target is read.
    targetBuildings->push_back(Entry{target, Ref<GameObject>(&target->gameObject())});
    if (wasEmpty) {
        SetActiveVisual(true);
        // The list can also empty through DropDestroyed, which leaves the routine running, so an
        // old one is stopped before a new one starts.
        StopLookAt();
        StartLookAt();
    }
}

void PlayerArrow::RemoveTarget(Transform* target) {
    if (!targetBuildings) return;
    auto& list = *targetBuildings;
    // Takes out one entry, so a target enabled twice needs two removals.
    auto it = std::find_if(list.begin(), list.end(), [target](const Entry& e) { return e.target == target; });
    if (it == list.end()) return;
    list.erase(it);
    if (list.empty()) Disable();
}

void PlayerArrow::Disable() {
    StopLookAt();
    if (GameObject* v = visual.Get()) v->SetActive(false);
}

void PlayerArrow::SetActiveVisual(bool isActive) {
    if (isActive && (!targetBuildings || targetBuildings->empty())) return;
    if (GameObject* v = visual.Get()) v->SetActive(isActive);
    _isActive = isActive;
}

void PlayerArrow::DropDestroyed() {
    if (!targetBuildings) return;
    std::erase_if(*targetBuildings, [](const Entry& e) { return !e.owner; });
}

Transform* PlayerArrow::Target() const {
    if (!targetBuildings) return nullptr;
    const glm::vec3 from = transform().position();
    Transform* best = nullptr;
    float bestDistance = 0.0f;
    for (const Entry& e : *targetBuildings) {
        if (!e.owner) continue;
        const float d = glm::distance(from, e.target->position());
        // Strictly nearer only: a tie keeps the target added first.
        if (!best || d < bestDistance) {
            best = e.target;
            bestDistance = d;
        }
    }
    return best;
}

void PlayerArrow::StartLookAt() {
    _rotateRoutine = StartRoutine([this]() -> Routine { return RotateRoutine(); });
}

void PlayerArrow::StopLookAt() {
    if (_rotateRoutine) StopRoutine(_rotateRoutine);
    _rotateRoutine.Reset();
}

Routine PlayerArrow::RotateRoutine() {
    for (;;) {
        DropDestroyed();
        if (Transform* target = Target()) {
            const glm::vec3 to = target->position();
            // Height is dropped so the arrow turns level. Right on top of the target there is no
            // direction to look in, and the old one is kept.
            glm::vec3 flat = to - transform().position();
            flat.y = 0;
            if (glm::dot(flat, flat) > 1e-8f) transform().LookAt(transform().position() + flat);
            if (_isActive)
                if (GameObject* v = visual.Get()) v->SetActive(glm::distance(transform().position(), to) > minDistance);
        }
        co_await NextFrame();
    }
}
