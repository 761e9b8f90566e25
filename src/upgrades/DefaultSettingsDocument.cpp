/*
 * Hands out the complete settings tree as one JSON text held in the program itself. Nothing is
 * parsed or checked here, so a slip in the text shows only when a caller parses it. Its single top
 * key, gameplaySettings, holds the five entries that GameplaySettings::AddMappings binds. Much of
 * the upgrade data is positional: purchaseRoomPrice and room have two entries each, and each room
 * lists three cryptofarms and one storage whose NPC price arrays have two entries, so reordering
 * an array reassigns its values.
 */
#include "upgrades/DefaultSettingsDocument.h"

// A copy of assets/settings.json, so the game starts with playable values even when the file
// is missing or damaged. The test DefaultSettingsDocument.MatchesTheAssetsFile keeps the two
// equal; after editing the asset, paste it between the delimiters below.
const char* DefaultSettingsDocument() {
    // In a raw literal, quotes and line breaks stand as typed, and only the closing parenthesis
    // followed by json and a quote ends it, so pasted text must not contain that sequence. The
    // brace directly follows the opening delimiter, so the text begins with it and ends with a
    // line break. Spaces inside quotes are part of a JSON key: "Cooldown " and "cooldown" are two
    // different keys, and " catchTheThief" and "environment " also count their spaces. The two
    // top-level cooldowns are milliseconds, 30000 being 30 seconds and 300000 five minutes. The
    // returned pointer stays valid for the whole run and must not be freed.
    return R"json({
  "gameplaySettings": {
    "forceConnectionCooldown": 30000,
    "ratingPopupCooldown": 300000,
    "rewardVideos": {
      " catchTheThief": {
        "Cooldown ": 120000,
        "inventoryLimit": 20,
        "thiefSpeed": 3.0
      },
      "autoExchanger": {
        "Cooldown ": 90000,
        "duration": 30000
      },
      "cashRain": {
        "cooldown": 120000,
        "duration": 15000,
        "speedMovement": 5.0
      },
      "electricityProblem": {
        "Cooldown ": 180000,
        "boostMining": 60000,
        "boostMiningSpeed": 0.5
      },
      "extraTrader": {
        "Cooldown ": 150000,
        "duration": 45000
      },
      "miningBoost": {
        "boostMining": 30000,
        "boostMiningSpeed": 50,
        "cooldown": 100000
      },
      "rewardMultiplier": 3.0,
      "specialCoinsRoom1": {
        "cooldown": 60000,
        "rewardMultiplier": 5.0
      },
      "specialCoinsRoom2": {
        "cooldown": 60000,
        "rewardMultiplier": 5.0
      }
    },
    "startingBudget": 100,
    "upgrades": {
      "coinsRate": {
        "startBitcoinRate": 10,
        "startDogeRate": 3,
        "startEthereumRate": 6
      },
      "exchanger": {
        "UpgradeRatePrice": {
          "stageIncrease": 0.05,
          "startStep": 0.25,
          "startUpgradePrice": 100,
          "stepUpgradeIncrease": 2
        },
        "UpgradeSpeedPrice": {
          "stageIncrease": 0.05,
          "startStep": 0.25,
          "startUpgradePrice": 80,
          "stepUpgradeIncrease": 2
        },
        "defaultSpeedUpgrade": 0.15,
        "defaultUpgradeRate": 1,
        "purchasePriceRoom1": 40,
        "purchasePriceRoom2": 2500,
        "startSpeed": 5.0
      },
      "purchaseRoomPrice": [
        1500,
        8000
      ],
      "room": [
        {
          "cryptofarms": [
            {
              "defaultUpgradeCapacity": 4,
              "defaultUpgradePower": 0.08,
              "purchasePcPrice": 50,
              "startUpgradeCapacity": 12,
              "startUpgradePower": 3000,
              "upgradeCapacityPrice": {
                "stageIncrease": 0.05,
                "startStep": 0.25,
                "startUpgradePrice": 60,
                "stepUpgradeIncrease": 2
              },
              "upgradePowerPrice": {
                "stageIncrease": 0.05,
                "startStep": 0.25,
                "startUpgradePrice": 80,
                "stepUpgradeIncrease": 2
              }
            },
            {
              "defaultUpgradeCapacity": 4,
              "defaultUpgradePower": 0.08,
              "purchasePcPrice": 250,
              "startUpgradeCapacity": 12,
              "startUpgradePower": 3000,
              "upgradeCapacityPrice": {
                "stageIncrease": 0.05,
                "startStep": 0.25,
                "startUpgradePrice": 150,
                "stepUpgradeIncrease": 2
              },
              "upgradePowerPrice": {
                "stageIncrease": 0.05,
                "startStep": 0.25,
                "startUpgradePrice": 200,
                "stepUpgradeIncrease": 2
              }
            },
            {
              "defaultUpgradeCapacity": 4,
              "defaultUpgradePower": 0.08,
              "purchasePcPrice": 600,
              "startUpgradeCapacity": 16,
              "startUpgradePower": 2500,
              "upgradeCapacityPrice": {
                "stageIncrease": 0.05,
                "startStep": 0.25,
                "startUpgradePrice": 300,
                "stepUpgradeIncrease": 2
              },
              "upgradePowerPrice": {
                "stageIncrease": 0.05,
                "startStep": 0.25,
                "startUpgradePrice": 400,
                "stepUpgradeIncrease": 2
              }
            }
          ],
          "storage": {
            "InventoryUpgradePrice": {
              "stageIncrease": 0.05,
              "startStep": 0.25,
              "startUpgradePrice": 120,
              "stepUpgradeIncrease": 2
            },
            "PriceNpcUpgrade": [
              {
                "stageIncrease": 0.05,
                "startStep": 0.25,
                "startUpgradePrice": 150,
                "stepUpgradeIncrease": 2
              },
              {
                "stageIncrease": 0.05,
                "startStep": 0.25,
                "startUpgradePrice": 250,
                "stepUpgradeIncrease": 2
              }
            ],
            "defaultInventoryUpgrade": 10,
            "defaultNpcInventoryUpgrade": 1,
            "defaultNpcSpeedUpgrade": 0.1,
            "npcStartSpeed": 2.5,
            "purchaceNpcPrice": [
              300,
              500
            ],
            "purchaseStoragePrice": 400,
            "startInventory": 30,
            "startNpcInventory": 3
          }
        },
        {
          "cryptofarms": [
            {
              "defaultUpgradeCapacity": 4,
              "defaultUpgradePower": 0.08,
              "purchasePcPrice": 3000,
              "startUpgradeCapacity": 20,
              "startUpgradePower": 2500,
              "upgradeCapacityPrice": {
                "stageIncrease": 0.05,
                "startStep": 0.25,
                "startUpgradePrice": 800,
                "stepUpgradeIncrease": 2
              },
              "upgradePowerPrice": {
                "stageIncrease": 0.05,
                "startStep": 0.25,
                "startUpgradePrice": 1000,
                "stepUpgradeIncrease": 2
              }
            },
            {
              "defaultUpgradeCapacity": 4,
              "defaultUpgradePower": 0.08,
              "purchasePcPrice": 5000,
              "startUpgradeCapacity": 20,
              "startUpgradePower": 2500,
              "upgradeCapacityPrice": {
                "stageIncrease": 0.05,
                "startStep": 0.25,
                "startUpgradePrice": 1200,
                "stepUpgradeIncrease": 2
              },
              "upgradePowerPrice": {
                "stageIncrease": 0.05,
                "startStep": 0.25,
                "startUpgradePrice": 1500,
                "stepUpgradeIncrease": 2
              }
            },
            {
              "defaultUpgradeCapacity": 4,
              "defaultUpgradePower": 0.08,
              "purchasePcPrice": 8000,
              "startUpgradeCapacity": 24,
              "startUpgradePower": 2000,
              "upgradeCapacityPrice": {
                "stageIncrease": 0.05,
                "startStep": 0.25,
                "startUpgradePrice": 2000,
                "stepUpgradeIncrease": 2
              },
              "upgradePowerPrice": {
                "stageIncrease": 0.05,
                "startStep": 0.25,
                "startUpgradePrice": 2500,
                "stepUpgradeIncrease": 2
              }
            }
          ],
          "storage": {
            "InventoryUpgradePrice": {
              "stageIncrease": 0.05,
              "startStep": 0.25,
              "startUpgradePrice": 1000,
              "stepUpgradeIncrease": 2
            },
            "PriceNpcUpgrade": [
              {
                "stageIncrease": 0.05,
                "startStep": 0.25,
                "startUpgradePrice": 1500,
                "stepUpgradeIncrease": 2
              },
              {
                "stageIncrease": 0.05,
                "startStep": 0.25,
                "startUpgradePrice": 2500,
                "stepUpgradeIncrease": 2
              }
            ],
            "defaultInventoryUpgrade": 10,
            "defaultNpcInventoryUpgrade": 1,
            "defaultNpcSpeedUpgrade": 0.1,
            "npcStartSpeed": 2.5,
            "purchaceNpcPrice": [
              3000,
              5000
            ],
            "purchaseStoragePrice": 4000,
            "startInventory": 30,
            "startNpcInventory": 3
          }
        }
      ],
      "upgradeTable": {
        "character": {
          "defaultSpeedUpgrade": 0.08,
          "defaultStackLimitUpgrade": 5,
          "speedUpgradePrice": {
            "stageIncrease": 0.05,
            "startStep": 0.25,
            "startUpgradePrice": 60,
            "stepUpgradeIncrease": 2
          },
          "stackLimitUpgradePrice": {
            "stageIncrease": 0.05,
            "startStep": 0.25,
            "startUpgradePrice": 60,
            "stepUpgradeIncrease": 2
          },
          "startSpeed": 5.0,
          "startStackLimit": 20
        },
        "environment ": {
          "floor": {
            "stageIncrease": 0.05,
            "startStep": 0.25,
            "startUpgradePrice": 200,
            "stepUpgradeIncrease": 2
          },
          "props": {
            "stageIncrease": 0.05,
            "startStep": 0.25,
            "startUpgradePrice": 300,
            "stepUpgradeIncrease": 2
          },
          "wall": {
            "stageIncrease": 0.05,
            "startStep": 0.25,
            "startUpgradePrice": 250,
            "stepUpgradeIncrease": 2
          }
        },
        "purchasePrice": 300
      }
    }
  }
}
)json";
}
