#include "workers/SlaveTriggerModule.h"
#include <algorithm>
#include "platform/GameObject.h"
#include "platform/physics/Collider.h"
#include "player/Resource3D.h"

bool SlaveTriggerModule::IsTarget(const Resource* kind) const {
    return kind && std::find(_targetResources.begin(), _targetResources.end(), kind) != _targetResources.end();
}

void SlaveTriggerModule::SetActive(bool isActive) { gameObject().SetActive(isActive); }

void SlaveTriggerModule::OnTriggerEnter(Collider& other) {
    const std::string& tag = other.gameObject().tag;
    if (tag == "Storage") {
        ++_storagesTouched;
        return;
    }
    if (tag != "Resource") return;
    auto* item = other.gameObject().GetComponent<Resource3D>();
    // Items already delivered to a worker house or lying on a bank's tray are not taken back.
    if (!item || !IsTarget(item->GetResource()) || item->GetResourceStatus() != ResourceStatus::OnFarm) return;
    if (OnEnterResource) OnEnterResource(item);
}

void SlaveTriggerModule::OnTriggerExit(Collider& other) {
    const std::string& tag = other.gameObject().tag;
    if (tag == "Storage") {
        _storagesTouched = std::max(0, _storagesTouched - 1);
        return;
    }
    if (tag != "Resource") return;
    auto* item = other.gameObject().GetComponent<Resource3D>();
    if (item && IsTarget(item->GetResource()) && OnExitResource) OnExitResource(item);
}

// A hidden zone hears no more leaving: it starts afresh when shown.
void SlaveTriggerModule::OnDisable() { _storagesTouched = 0; }
