/*
 * Sets up a room and answers questions about it. InitBuildings gathers the buildings into one
 * sorted list and relays their purchases; Init then hands farms, banks and worker houses their
 * screens and this room, and links events between them. An opened farm leads through
 * CheckToUnlockSlaves to the worker houses, and a bought door marks the room's record active. That
 * record is shared with the save system through SetData and GetData, and is created on demand
 * where none exists.
 */
#include "world/Chunk.h"
#include "production/SupercoinGenerator.h"
#include "production/SupercoinsGeneratorsController.h"
#include <algorithm>
#include "player/PlayerController.h"
#include "production/Farm.h"
#include "production/UpgradeScreen.h"
#include "screens/RewardPanel.h"
#include "platform/Random.h"
#include "screens/CanvasController.h"
#include "world/Bank.h"
#include "world/Building.h"
#include "world/Door.h"
#include "world/PersonalUpgrade.h"
#include "workers/SlaveHouse.h"
#include "platform/Debug.h"

// Call it once per room: the list is rebuilt on each call, but the event subscriptions would be
// added a second time.
void Chunk::InitBuildings(PlayerController* player) {
    allBuildings.clear();
    for (Farm* f : farms) allBuildings.push_back(f);
    for (Building* b : banks) allBuildings.push_back(b);
    for (Building* b : slaveHouses) allBuildings.push_back(b);
    for (Building* b : doors) allBuildings.push_back(b);
    if (personalUpgrade) allBuildings.push_back(personalUpgrade);
    // Empty scene slots are dropped before the sort, whose comparison dereferences both pointers.
    std::erase(allBuildings, nullptr);

    // Stable, so buildings of equal priority keep the order they were collected in: a farm and a
    // door both at priority 3 stay farm first.
    std::stable_sort(allBuildings.begin(), allBuildings.end(),
                     [](const Building* a, const Building* b) { return a->Priority() < b->Priority(); });

    // The handlers hold a Ref and look the player up when a building opens, so a player that is
    // gone is skipped.
    Ref<PlayerController> arrowOwner(player);
    for (Building* b : allBuildings) {
        b->OnBuy.Subscribe([this] { OnBuyBuilding.Invoke(); });
        if (player)
            b->OnOpenArrowBuilding.Subscribe([arrowOwner](Building* opened) {
                if (PlayerController* p = arrowOwner.Get()) p->EnableArrow(opened);
            });
    }

    // At start-up nothing listens yet: the bootstrap subscribes after this call.
    if (OnBuyBuilding.HandlerCount() > 0) OnBuyBuilding.Invoke();
}

void Chunk::Init(CanvasController* canvas, PlayerController* player, int number, const std::vector<Chunk*>& chunks,
                 bool isLockedSlave) {
    Ref<PlayerController> owner(player);
    // A missing canvas or a panel of another class gives null, and the setup goes on with that
    // null screen.
    auto* farmScreen = canvas ? dynamic_cast<UpgradeScreen*>(canvas->FarmUpgradeScreen()) : nullptr;
    auto* boostPanel = canvas ? dynamic_cast<RewardPanel*>(canvas->MiningBoostScreen()) : nullptr;
    for (Farm* f : farms) {
        if (!f) continue;
        f->Init(farmScreen, this, boostPanel);
        if (player)
            f->OnOpenFarm.Subscribe([owner](const std::vector<ResourceCount>& kinds) {
                if (PlayerController* p = owner.Get()) p->OnOpenFarm(kinds);
            });
        // Subscribed after the player's handler and also when there is no player, since hiring
        // depends on opened farms alone.
        f->OnOpenFarm.Subscribe([this](std::vector<ResourceCount>) { CheckToUnlockSlaves(); });
    }
    auto* bankScreen = canvas ? dynamic_cast<UpgradeScreen*>(canvas->BankUpgradeScreen()) : nullptr;
    for (Building* b : banks)
        if (auto* bank = dynamic_cast<Bank*>(b)) bank->Init(player, bankScreen, this);
    // Locked: the room's workers serve the room alone; otherwise every room's farms and houses.
    std::vector<Farm*> servedFarms;
    std::vector<SlaveHouse*> servedHouses;
    // An empty room list also falls back to this room. With two rooms of 2 and 3 farms, unlocked
    // workers are given all 5; locked workers of the first room are given 2.
    std::vector<Chunk*> served = isLockedSlave || chunks.empty() ? std::vector<Chunk*>{this} : chunks;
    for (Chunk* c : served) {
        if (!c) continue;
        for (Farm* f : c->farms)
            if (f) servedFarms.push_back(f);
        // The houses are stored as plain buildings, so the cast leaves out empty slots and
        // buildings of another class.
        for (Building* b : c->slaveHouses)
            if (auto* house = dynamic_cast<SlaveHouse*>(b)) servedHouses.push_back(house);
    }
    for (Building* b : slaveHouses)
        if (auto* house = dynamic_cast<SlaveHouse*>(b))
            house->Init(servedFarms, servedHouses, canvas ? canvas->SlaveStorageUpgradeScreen() : nullptr, this);
    // Worker houses open their screen with whatever workers and storage they list.
    auto* houseScreen = canvas ? dynamic_cast<UpgradeScreen*>(canvas->SlaveStorageUpgradeScreen()) : nullptr;
    for (Building* b : slaveHouses)
        if (b) b->SetUpgradeScreen(houseScreen);
    // The cast gives null for a room without a station, which skips this step.
    if (auto* station = dynamic_cast<PersonalUpgrade*>(personalUpgrade))
        station->Init(canvas ? canvas->DecorationWindow() : nullptr);
    _number = number;
    for (Building* door : doors) {
        if (!door) continue;
        if (auto* d = dynamic_cast<Door*>(door)) d->SetNumber(number);
        // The record is looked up when the door is bought, not captured here, because SetData or
        // Initialize may replace it after this call.
        door->OnBuy.Subscribe([this] {
            if (!chunkData) chunkData = std::make_shared<ChunkData>(false);
            chunkData->isActive = true;
        });
    }
}

// Every worker house of the room is told, and each one counts the opened farms for itself.
void Chunk::CheckToUnlockSlaves() {
    for (Building* b : slaveHouses)
        if (auto* house = dynamic_cast<SlaveHouse*>(b)) house->OnOpenFarm();
}

std::vector<IUpgradable*> Chunk::UpgradableObjects() const {
    // The order floor, walls, props is fixed; an absent look moves the later ones up, so an index
    // does not identify a look.
    std::vector<IUpgradable*> looks;
    if (FloorVisual* v = visualModule.floorVisualModule.Get()) looks.push_back(v);
    if (WallsVisual* v = visualModule.wallsVisualModule.Get()) looks.push_back(v);
    if (PropsVisual* v = visualModule.propsVisualModule.Get()) looks.push_back(v);
    return looks;
}

void Chunk::StartUpgrade() {
    if (GameObject* cam = visualModule.virtualCamera.Get()) cam->SetActive(true);
}

void Chunk::StopUpgrade() {
    if (GameObject* cam = visualModule.virtualCamera.Get()) cam->SetActive(false);
}

std::vector<Farm*> Chunk::GetOpenedFarms() const {
    std::vector<Farm*> opened;
    // Bought means a level above 0; a farm that is open but not yet bought is left out.
    for (Farm* f : farms)
        if (f && f->CurrentLevel() > 0) opened.push_back(f);
    return opened;
}

Farm* Chunk::GetOpenedFarm() const {
    std::vector<Farm*> opened = GetOpenedFarms();
    // Returning here keeps the random draw from indexing an empty list.
    if (opened.empty()) return nullptr;
    return opened[static_cast<std::size_t>(Random::Range(0, static_cast<int>(opened.size())))];
}

SupercoinGenerator* Chunk::GetAvaibleGenerator() const {
    std::vector<SupercoinGenerator*> inRange;
    // Farms without a generator, and generators the player is not in range of, are passed over
    // before the draw.
    for (Farm* f : farms)
        if (SupercoinGenerator* g = f ? f->SupercoinGenerator() : nullptr; g && g->PlayerInRange())
            inRange.push_back(g);
    if (inRange.empty()) return nullptr;
    return inRange[static_cast<std::size_t>(Random::Range(0, static_cast<int>(inRange.size())))];
}

void Chunk::ActivateSupercoinGenerators(std::function<void()> onGenerateCoin,
                                        SupercoinsGeneratorsController& supercoinsGeneratorsController) {
    Ref<SupercoinsGeneratorsController> controller(&supercoinsGeneratorsController);
    for (Farm* f : farms) {
        SupercoinGenerator* g = f ? f->SupercoinGenerator() : nullptr;
        if (!g) continue;
        Ref<SupercoinGenerator> generator(g);
        // Assigned rather than subscribed: arming again replaces the previous handler, and
        // DeactivateSupercoinGenerators clears it by assigning null.
        g->OnPlayerInRange = [controller, generator, onGenerateCoin] {
            // IsCanGenerate is read when the player enters, so switching it off after arming still
            // holds back the coin.
            if (SupercoinsGeneratorsController* c = controller.Get(); c && c->IsCanGenerate)
                if (SupercoinGenerator* self = generator.Get()) self->Generate();
            if (onGenerateCoin) onGenerateCoin();
        };
    }
}

void Chunk::DeactivateSupercoinGenerators() {
    // Generators are disarmed whether or not they have fired since being armed.
    for (Farm* f : farms)
        if (SupercoinGenerator* g = f ? f->SupercoinGenerator() : nullptr) g->OnPlayerInRange = nullptr;
}

int Chunk::GetResourceExchangeRate(const Resource* resource) const {
    // The room's first bank answers; a room without one gives 0.
    for (Building* b : banks)
        if (auto* bank = dynamic_cast<Bank*>(b)) return bank->GetExchangeRate(resource);
    return 0;
}

// No record, or one of the wrong class, starts the room with a new record; a fitting one is
// adopted.
void Chunk::SetData(std::shared_ptr<SaveRecord> data) {
    if (!data) {
        Initialize();
        return;
    }
    auto record = std::dynamic_pointer_cast<ChunkData>(data);
    if (!record) {
        // A record of another class under this id: start the room fresh rather than stop loading.
        Log::Notice(LogLevel::Error, gameObject().name + ": saved room record has the wrong class, starting fresh");
        Initialize();
        return;
    }
    // The record is kept by pointer, not copied, so a later door purchase writes into the same
    // object that was passed in.
    chunkData = std::move(record);
}

std::shared_ptr<SaveRecord> Chunk::GetData() {
    // Saving before any load or door purchase still yields a record, so the result is never null.
    if (!chunkData) chunkData = std::make_shared<ChunkData>(false);
    return chunkData;
}

// Replaces the pointer instead of resetting the old record, so anyone still holding the old one
// sees no change.
void Chunk::Initialize() { chunkData = std::make_shared<ChunkData>(false); }
