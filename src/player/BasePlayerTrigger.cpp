/*
 * Turns collider contacts into room numbers: a collider tagged "Chunk" is traced to its Chunk,
 * whose number goes to the listeners.
 */
#include "player/BasePlayerTrigger.h"
#include "platform/GameObject.h"
#include "platform/physics/Collider.h"
#include "world/Chunk.h"

void BasePlayerTrigger::OnTriggerEnter(Collider& other) {
    if (other.gameObject().tag != "Chunk") return;
    if (Chunk* chunk = other.gameObject().GetComponentInParent<Chunk>()) OnEnterChunk.Invoke(chunk->Number());
}

void BasePlayerTrigger::SetActive(bool isActive) { gameObject().SetActive(isActive); }
