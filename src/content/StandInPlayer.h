// The walking character of the default world until the full player lands: joystick walking, a saved wallet, paying on pads, emptying storages.
#pragma once
#include <memory>
#include <vector>
#include "core/ResourceCount.h"
#include "persistence/ISavable.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "world/IBuyer.h"

class CharacterController;
class FixedJoystick;
class ListResources;
class PlayerData;
class Storage;
class Text;

// Pads use it as an IBuyer and the save system as an ISavable, both working on the same wallet.
// Give it its scene data before Initialize or SetData, because both read listResources.
class StandInPlayer : public Component, public IBuyer, public ISavable {
public:
    // Scene data.
    Ref<FixedJoystick> joystick;
    Ref<CharacterController> characterController;
    // Gives the wallet its rows and starting counts; with null the wallet is reset to empty.
    ListResources* listResources = nullptr;
    // Storages the player empties by standing in them (their trigger boxes).
    std::vector<Storage*> storages;
    Ref<Text> moneyText;
    // Units per second at full push.
    float speed = 5.0f;
    // Seconds between two items from the same storage; at most one is taken per frame, however
    // long the frame.
    float takeInterval = 0.1f;
    // This and the maximum are only handed to callers through IBuyer; payments here do not wait.
    float minSpendMoneyTime = 0.1f;
    float maxSpendMoneyTime = 1.0f;
    float fillProgressTime = 1.0f;
    int _uniqueID = 0;

    // Raised after each Add, even if the count stayed the same, and after loading.
    Event<> OnChangeWallet;

    const std::vector<ResourceCount>& Wallet() const { return _wallet; }
    int TotalCollected() const { return _totalCollected; }
    bool IsInStorage() const { return _currentStorage != nullptr; }

    void Update() override;
    void FixedUpdate() override;

    // IBuyer
    int GetCount(Resource* kind) const override;
    IStackable* SpendMoney(Resource* resource, Transform* parent, glm::vec3 localPosition,
                           std::function<void(IStackable*)> onEndMove, int weight, bool isPlayAnimation) override;
    bool IsMove() const override { return _isMove; }
    float MinSpendMoneyTime() const override { return minSpendMoneyTime; }
    float MaxSpendMoneyTime() const override { return maxSpendMoneyTime; }
    void FillProgress(std::function<void()> onEndFill, std::function<void()> onReset) override;
    void EmptyProgress() override;

    // ISavable
    void SetData(std::shared_ptr<SaveRecord> data) override;
    std::shared_ptr<SaveRecord> GetData() override;
    void Initialize() override;
    int GetUniqueID() const override { return _uniqueID; }

private:
    void Add(Resource* kind, int amount);
    void Changed();
    Storage* StorageUnderFoot() const;
    Routine FillRoutine(std::function<void()> onEndFill);
    void ResetWalletFromTable();

    std::vector<ResourceCount> _wallet;
    // GetData returns this same object each time and refills it, so an earlier result changes with
    // the next call.
    std::shared_ptr<PlayerData> _data;
    // Looked up anew in each Update; null when outside all storages.
    Storage* _currentStorage = nullptr;
    float _sinceTake = 0.0f;
    bool _isMove = false;
    int _totalCollected = 0;
    // The one pending fill; EmptyProgress stops it before its callback can run.
    RoutineHandle _fill;
};
