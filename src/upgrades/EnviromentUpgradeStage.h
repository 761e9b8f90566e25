// A room-look level: after the usual setup it applies its materials.
#pragma once
#include <vector>
#include "upgrades/MaterialSetter.h"
#include "upgrades/UpgradeStage.h"

// Gives a room its look as part of setting up an upgrade level. Both ways of setting up a stage,
// from one previous stage or from a list of stages, run the base setup first and then apply the
// level's materials. Both overrides are needed, since a stage set up through a plain base version
// would keep its old look.
class EnviromentUpgradeStage : public UpgradeStage<UpgradeStageSettings> {
public:
    // Applied in list order, so if two setters name the same renderer, the later one decides its
    // materials.
    std::vector<MaterialSetter> materialSetters;

    void Setup(int index, UpgradeStage<UpgradeStageSettings>* prevStage) override {
        UpgradeStage<UpgradeStageSettings>::Setup(index, prevStage);
        SetMaterials();
    }
    void Setup(const std::vector<UpgradeStage<UpgradeStageSettings>*>& otherStages) override {
        UpgradeStage<UpgradeStageSettings>::Setup(otherStages);
        SetMaterials();
    }

private:
    void SetMaterials() {
        // An empty list leaves the renderers untouched, while a setter with an empty materials
        // array clears those of its renderers.
        for (const MaterialSetter& setter : materialSetters) setter.SetMaterial();
    }
};
