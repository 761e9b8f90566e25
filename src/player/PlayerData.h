// Save record of the player: wallet, last room, look, collected money and the seen-once flags.
#pragma once
#include <utility>
#include <vector>
#include "core/ResourceData.h"
#include "player/SkinSettings.h"
#include "upgrades/ObjectData.h"

// Holds the player's persistent state as plain values on top of the level and price that
// ObjectData takes. A default-built record has no amounts, room index 0, nothing collected and
// both flags unset. Schema() returns the shared static schema, so code that knows only the base
// class still gets the player's full field list.
class PlayerData : public ObjectData {
public:
    PlayerData() = default;
    PlayerData(std::vector<ResourceData> resourceCounts_, int lastChunkIndex_, int level_, int price_,
               SkinSettings skinSettings_, int collectedMoney, bool sawExtratrader_, bool sawCashRain_)
        : ObjectData(level_, price_),
          resourceCounts(std::move(resourceCounts_)),
          lastChunkIndex(lastChunkIndex_),
          skinSettings(skinSettings_),
          totalCollectedMoney(collectedMoney),
          sawExtratrader(sawExtratrader_),
          sawCashRain(sawCashRain_) {}

    static const SaveSchema& RecordSchema();
    const SaveSchema* Schema() const override { return &RecordSchema(); }

    std::vector<ResourceData> resourceCounts;
    int lastChunkIndex = 0;
    SkinSettings skinSettings;
    int totalCollectedMoney = 0;
    bool sawExtratrader = false;
    bool sawCashRain = false;
};
