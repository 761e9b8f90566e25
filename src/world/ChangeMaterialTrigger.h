// A zone whose objects take their second material while the player stands in it, and their first again after.
#pragma once
#include <vector>
#include "platform/Component.h"
#include "world/ChangeMaterialObject.h"

class ChangeMaterialTrigger : public Component {
public:
    std::vector<ChangeMaterialObject> changeMaterialObjects;

    void SetTypeMaterials(bool isFirst);

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};
