// A bot's touch zone: reports the items of its kinds lying on farms, and whether it stands in a storage.
#pragma once
#include <functional>
#include <vector>
#include "platform/Component.h"

class Resource;
class Resource3D;

class SlaveTriggerModule : public Component {
public:
    // Each holds at most the one handler the behaviour sets.
    std::function<void(Resource3D*)> OnEnterResource;
    std::function<void(Resource3D*)> OnExitResource;
    std::vector<Resource*> _targetResources;

    // In any storage's zone.
    bool IsOnStorage() const { return _storagesTouched > 0; }
    void SetActive(bool isActive);

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void OnDisable() override;

private:
    bool IsTarget(const Resource* kind) const;
    // Zones entered and not yet left: two storages side by side do not end the stay early.
    int _storagesTouched = 0;
};
