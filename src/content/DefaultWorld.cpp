#include "content/DefaultWorld.h"
#include <cmath>
#include <memory>
#include <optional>
#include <utility>
#include <fmt/format.h>
#include "content/CanvasScreens.h"
#include "content/SiteBuilding.h"
#include "content/WorldLayout.h"
#include "content/WorldResources.h"
#include "bootstrap/GameController.h"
#include "core/ListResources.h"
#include "core/Resource.h"
#include "persistence/SavableEntity.h"
#include "persistence/SavingManager.h"
#include "platform/Camera.h"
#include "platform/CameraBrain.h"
#include "platform/GameObject.h"
#include "platform/Light.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/ParticleEffect.h"
#include "platform/Scene.h"
#include "platform/TextMesh.h"
#include "platform/Time.h"
#include "platform/VirtualCamera.h"
#include "platform/input/FixedJoystick.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GlyphCatalog.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "production/ExchangeModule.h"
#include "screens/NoticeBanner.h"
#include "production/ExchangerRate.h"
#include "world/Bank.h"
#include "world/Door.h"
#include "production/Farm.h"
#include "production/GenerateResourceModule.h"
#include "production/OfflineResourceGenerator.h"
#include "production/Storage.h"
#include "player/MultiColumnJointStack.h"
#include "player/PlayerController.h"
#include "player/PlayerData.h"
#include "player/PlayerTemplates.h"
#include "screens/CanvasController.h"
#include "screens/RewardPanel.h"
#include "screens/WelcomeBackPanel.h"
#include "services/Analytics.h"
#include "services/ConnectionUpdate.h"
#include "world/BuyTrigger.h"
#include "world/Chunk.h"

namespace {

glm::vec4 Hex(unsigned rgb, float a = 1.0f) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, a};
}

GameObject* Prop(Scene& scene, const std::string& name, MeshKind kind, glm::vec3 pos, glm::vec3 scale, glm::vec4 colour,
                 Transform* parent, float gloss = 0.2f, glm::vec3 emission = glm::vec3(0.0f)) {
    GameObject* go = scene.CreateGameObject(name, parent);
    go->transform().SetLocalPosition(pos);
    go->transform().SetLocalScale(scale);
    auto mat = std::make_shared<Material>(colour, name);
    mat->glossiness = gloss;
    mat->emission = emission;
    go->AddComponent<MeshRenderer>(Mesh::Procedural(kind), mat);
    return go;
}

// A solid, invisible block the character cannot walk through.
void Blocker(Scene& scene, const std::string& name, glm::vec3 pos, glm::vec3 size, Transform* parent) {
    GameObject* go = scene.CreateGameObject(name, parent);
    go->transform().SetLocalPosition(pos);
    go->AddComponent<BoxCollider>()->SetSize(size);
}

// Turns a prop and its children slowly (the bank's coin, the station's gear).
class Spinner : public Component {
public:
    float degreesPerSecond = 60.0f;
    void Update() override {
        glm::vec3 e = transform().localEulerAngles();
        e.y += degreesPerSecond * Time::deltaTime();
        transform().SetLocalEulerAngles(e);
    }
};

const char* RoomTitleText(int configIndex) { return configIndex == 0 ? "CRYPTO MINE" : "CRYPTO MINE 2"; }

// The top row of the screen names the room the player stands in; the money bar sits below it,
// so nothing drawn in the world can hide the name.
class RoomTitle : public Component {
public:
    Ref<PlayerController> player;
    Ref<Text> label;
    std::vector<std::string> titles;

    void LateUpdate() override {
        PlayerController* p = player.Get();
        Text* t = label.Get();
        if (!p || !t || !p->Data) return;
        const int room = p->Data->lastChunkIndex;
        if (room >= 0 && room < static_cast<int>(titles.size()) && t->text != titles[static_cast<std::size_t>(room)])
            t->text = titles[static_cast<std::size_t>(room)];
    }
};

void BuildRoomTitle(Scene& scene, Transform* canvas, PlayerController* player) {
    GameObject* go = scene.CreateGameObject("RoomTitle", canvas);
    go->AddComponent<RectTransform>()->SetAnchorPoint({0.5f, 1.0f}, {0, -30}, {620, 88});
    auto* bg = go->AddComponent<Image>();
    bg->sprite = Sprite::Named("title", SpriteShape::RoundedRectangle, 44);
    bg->color = Hex(0x1D3557, 0.55f);
    bg->raycastTarget = false;
    GameObject* textGo = scene.CreateGameObject("Text", &go->transform());
    textGo->AddComponent<RectTransform>()->StretchToParent();
    auto* text = textGo->AddComponent<Text>();
    text->fontSize = 54;
    text->bold = true;
    text->bestFit = true;
    text->color = Hex(0xFFFFFF);
    auto* title = go->AddComponent<RoomTitle>();
    title->player = player;
    title->label = text;
    for (const RoomLayout& r : WorldLayout::Rooms()) title->titles.emplace_back(RoomTitleText(r.configIndex));
    text->text = title->titles.empty() ? std::string() : title->titles.front();
}

struct WorldParts {
    Scene& scene;
    WorldResources* resources;
    std::vector<Chunk*> rooms;
    std::vector<Ref<SavableEntity>> entities;
    RewardPanel* doorOffer = nullptr;
};

const char* KindTickerOf(const Resource* kind);

// A player who comes back is told what the farms made meanwhile, once the save has been read
// (offline production runs while it loads).
class WelcomeBack : public Component {
public:
    Ref<WelcomeBackPanel> panel;
    Ref<SavingManager> saving;
    std::vector<Farm*> farms;

    void Update() override {
        SavingManager* s = saving.Get();
        if (_done || !s || !s->IsLoaded()) return;
        _done = true;
        std::vector<WelcomeBackPanel::Produced> produced;
        for (const Farm* farm : farms) {
            const OfflineResourceGenerator* offline = farm ? farm->offlineResourceGenerator : nullptr;
            if (!offline || offline->LastGeneratedCount() <= 0) continue;
            const std::string kind = KindTickerOf(offline->GeneratingResource());
            auto it = std::find_if(produced.begin(), produced.end(), [&](const auto& p) { return p.kind == kind; });
            if (it == produced.end()) produced.push_back({kind, offline->LastGeneratedCount()});
            else it->count += offline->LastGeneratedCount();
        }
        if (WelcomeBackPanel* p = panel.Get()) p->Show(s->Time.GetOfflineTimeSpan().TotalSeconds(), produced);
    }

private:
    bool _done = false;
};

SavableEntity* Entity(Component& on, int id) {
    auto* e = on.gameObject().AddComponent<SavableEntity>();
    e->_uniqueID = id;
    return e;
}

// The dashed outline of a building's spot on the floor: part of the look before purchase.
void BuildSpotLook(Scene& scene, Transform* inactive, glm::vec2 footprint, glm::vec4 accent) {
    const float w = footprint.x, d = footprint.y, t = 0.12f;
    const glm::vec4 line = Hex(0xFFFFFF, 0.9f);
    for (int i = 0; i < 6; ++i) {
        const float f = (static_cast<float>(i) + 0.5f) / 6.0f - 0.5f;
        Prop(scene, "Outline", MeshKind::Box, {f * w, 0.02f, d * 0.5f}, {w / 9.0f, 0.02f, t}, line, inactive);
        Prop(scene, "Outline", MeshKind::Box, {f * w, 0.02f, -d * 0.5f}, {w / 9.0f, 0.02f, t}, line, inactive);
        Prop(scene, "Outline", MeshKind::Box, {w * 0.5f, 0.02f, f * d}, {t, 0.02f, d / 9.0f}, line, inactive);
        Prop(scene, "Outline", MeshKind::Box, {-w * 0.5f, 0.02f, f * d}, {t, 0.02f, d / 9.0f}, line, inactive);
    }
    Prop(scene, "Spot", MeshKind::Box, {0, 0.01f, 0}, {w, 0.01f, d}, accent * glm::vec4(1, 1, 1, 0.35f), inactive);
}

struct PadParts {
    BuyTrigger* trigger;
    TextMesh* price;
};

// Prices are paid in dollars, so the pad shows them with the dollar sign; the building keeps
// writing the bare number into its own label, which is not drawn.
class PriceTag : public Component {
public:
    Ref<TextMesh> price;
    Ref<TextMesh> shown;
    std::string currency = "$";

    void LateUpdate() override {
        TextMesh* from = price.Get();
        TextMesh* to = shown.Get();
        if (!from || !to) return;
        std::string text = from->text.empty() ? std::string() : currency + from->text;
        if (to->text != text) to->text = std::move(text);
    }
};

PadParts BuildPad(Scene& scene, Transform* parent, glm::vec3 local, glm::vec4 colour, const std::string& icon) {
    GameObject* pad = Prop(scene, "BuyPad", MeshKind::Box, local + glm::vec3(0, 0.04f, 0), {1.8f, 0.08f, 1.8f}, colour, parent, 0.4f);
    auto* zone = pad->AddComponent<BoxCollider>();
    zone->SetIsTrigger(true);
    zone->SetSize({1.0f, 20.0f, 1.0f});
    auto* trigger = pad->AddComponent<BuyTrigger>();
    Prop(scene, "PadRim", MeshKind::Box, {0, 0.6f, 0}, {1.1f, 0.4f, 1.1f}, Hex(0xFFFFFF, 0.8f), &pad->transform());
    GameObject* label = scene.CreateGameObject("Price", parent);
    label->transform().SetLocalPosition(local + glm::vec3(0, 0.35f, -0.1f));
    auto* text = label->AddComponent<TextMesh>();
    text->SetEnabled(false);
    auto* tagText = label->AddComponent<TextMesh>();
    tagText->characterSize = 0.5f;
    tagText->color = Hex(0xFFFFFF);
    auto* tag = label->AddComponent<PriceTag>();
    tag->price = text;
    tag->shown = tagText;
    GameObject* iconLabel = scene.CreateGameObject("Icon", parent);
    iconLabel->transform().SetLocalPosition(local + glm::vec3(0, 0.95f, 0.2f));
    auto* iconText = iconLabel->AddComponent<TextMesh>();
    iconText->text = icon;
    iconText->characterSize = 0.4f;
    iconText->color = Hex(0xFFF3B0);
    return {trigger, text};
}

// The upgrade pad beside a bought building, on its wall side so the aisle stays free: standing
// on it fills the head bar, then the building's upgrade screen opens.
BuyTrigger* BuildUpgradePad(Scene& scene, Transform* active, float side, float z) {
    GameObject* pad = Prop(scene, "UpgradePad", MeshKind::Box, {side * 1.95f, 0.03f, z}, {0.9f, 0.06f, 0.9f}, Hex(0x90BE6D),
                           active, 0.4f);
    auto* zone = pad->AddComponent<BoxCollider>();
    zone->SetIsTrigger(true);
    zone->SetSize({1.0f, 25.0f, 1.0f});
    Prop(scene, "Arrow", MeshKind::Cone, {0, 8.0f, 0}, {0.5f, 6.0f, 0.5f}, Hex(0xFFFFFF), &pad->transform(), 0.5f);
    return pad->AddComponent<BuyTrigger>();
}

// Which way the room's wall is from a building: -1 left, +1 right.
float WallSide(const SiteLayout& site) {
    const RoomLayout& room = WorldLayout::Rooms()[static_cast<std::size_t>(site.room)];
    return site.position.x < room.centre.x ? -1.0f : 1.0f;
}

// Creates the building's root (inactive while its scene data is set) with the open object and both looks.
struct SiteParts {
    GameObject* root;
    GameObject* open;
    GameObject* inactive;
    GameObject* active;
};

SiteParts SiteRoot(Scene& scene, const SiteLayout& site, Transform* room) {
    GameObject* root = scene.CreateGameObject(site.name, room);
    root->SetActive(false);
    root->transform().SetPosition(site.position);
    root->transform().SetEulerAngles({0, site.yaw, 0});
    GameObject* open = scene.CreateGameObject("Open", &root->transform());
    GameObject* inactive = scene.CreateGameObject("Inactive", &open->transform());
    GameObject* active = scene.CreateGameObject("Active", &open->transform());
    active->SetActive(false);
    return {root, open, inactive, active};
}

void WireLooks(Building* b, const SiteParts& parts, const PadParts& pad) {
    b->openBuilding = parts.open;
    b->buyTrigger = pad.trigger;
    // The guide arrow leads to whatever the opening order offers next, until it is bought.
    b->isActivatePlayerArrow = true;
    // Paid notes fly from the pad into the middle of where the building stands.
    GameObject* take = parts.root->scene().CreateGameObject("TakeResource", &parts.root->transform());
    take->transform().SetLocalPosition({0, 0.8f, 0.6f});
    b->baseTakeResource = &take->transform();
    b->visualModule.inactiveVisual = parts.inactive;
    b->visualModule.activeVisual = parts.active;
    b->visualModule.tbPrice = pad.price;
    GameObject* burst = parts.root->scene().CreateGameObject("BuyBurst", &parts.open->transform());
    burst->transform().SetLocalPosition({0, 1.0f, 0});
    auto* fx = burst->AddComponent<ParticleEffect>();
    fx->emissionRate = 0;
    fx->startSpeed = 4.0f;
    fx->startSize = 0.3f;
    fx->gravity = glm::vec3(0, -6.0f, 0);
    b->visualModule.upgradePS = fx;
    Building* self = b;
    b->OnBuy.Subscribe([self] { self->visualModule.DisableStartVisual(); });
    b->OnBuyEvent.Subscribe([self] { self->visualModule.PlayUpgradePS(); });
}

glm::vec4 KindColour(int number) {
    switch (number) {
        case 1: return Hex(0xF7A823);
        case 2: return Hex(0x8590ED);
        case 3: return Hex(0xDBC773);
        default: return Hex(0x5DBB63);
    }
}

const char* KindTicker(int number) {
    switch (number) {
        case 1: return "BTC";
        case 2: return "ETH";
        case 3: return "DOGE";
        default: return "$";
    }
}

const char* KindTickerOf(const Resource* kind) {
    if (!kind) return "$";
    if (kind->name == "Exchange") return "BTC";
    if (kind->name == "Ethereum") return "ETH";
    if (kind->name == "Dogecoin") return "DOGE";
    return "$";
}

const RoomLayout& RoomOf(const SiteLayout& site) { return WorldLayout::Rooms()[static_cast<std::size_t>(site.room)]; }

// What an upgradable object is called in reports and on the upgrade screen.
template <typename T>
void Name(T& object, const std::string& objectId, const std::string& objectType, const std::string& upgradeType,
          const std::string& roomId, const std::string& upgradeName, glm::vec4 colour, const std::string& icon) {
    object.AnalyticsSettings._analyticsObjectId = objectId;
    object.AnalyticsSettings._analyticsObjectType = objectType;
    object.AnalyticsSettings._analyticsUpgradeType = upgradeType;
    object.AnalyticsSettings._analyticsRoomId = roomId;
    object.UpgradeSettings.UpgradeName = upgradeName;
    GlyphCatalog::Add(upgradeName);
    object.UpgradeSettings.UpgradeColor = colour;
    object.UpgradeSettings.UpgradeSprite = Sprite::MakeIcon(icon);
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

void BuildFarm(WorldParts& w, const SiteLayout& site, Chunk* room) {
    Scene& scene = w.scene;
    Resource* dollars = w.resources->Kind(0);
    Resource* kind = w.resources->Kind(site.kindNumber);
    const glm::vec4 accent = KindColour(site.kindNumber);
    SiteParts parts = SiteRoot(scene, site, &room->transform());
    Transform* active = &parts.active->transform();

    // Bought look: a row of mining racks with glowing screens, a roof light and the tray in front.
    Prop(scene, "Base", MeshKind::Box, {0, 0.05f, 0.9f}, {3.8f, 0.1f, 1.6f}, Hex(0x5A6170), active);
    for (int i = 0; i < 3; ++i) {
        const float x = (static_cast<float>(i) - 1.0f) * 1.2f;
        GameObject* rig = Prop(scene, "Rack", MeshKind::Box, {x, 0.85f, 1.0f}, {1.0f, 1.5f, 1.0f}, Hex(0x34495E), active, 0.3f);
        for (int k = 0; k < 3; ++k)
            Prop(scene, "Miner", MeshKind::Box, {0, -0.3f + static_cast<float>(k) * 0.3f, -0.51f}, {0.8f, 0.12f, 0.02f},
                 accent, &rig->transform(), 0.5f, glm::vec3(accent) * 0.5f);
        Prop(scene, "Fan", MeshKind::Cylinder, {0, 0.52f, 0}, {0.5f, 0.04f, 0.5f}, Hex(0xB0BEC5), &rig->transform());
    }
    Prop(scene, "Lamp", MeshKind::Sphere, {0, 1.95f, 1.0f}, {0.3f, 0.3f, 0.3f}, Hex(0xFFF6D5), active, 0.9f,
         glm::vec3(0.9f, 0.85f, 0.6f));
    Prop(scene, "Tray", MeshKind::Box, {0, 0.04f, -1.0f}, {2.6f, 0.08f, 1.8f}, Hex(0xECEFF1), active, 0.3f);
    Prop(scene, "TrayEdge", MeshKind::Box, {0, 0.12f, -1.9f}, {2.6f, 0.16f, 0.08f}, accent, active);
    GameObject* sign = scene.CreateGameObject("Sign", active);
    sign->transform().SetLocalPosition({0, 2.3f, 1.0f});
    auto* signText = sign->AddComponent<TextMesh>();
    signText->text = KindTicker(site.kindNumber);
    signText->characterSize = 0.55f;
    signText->color = accent;
    Blocker(scene, "RackBlock", {0, 0.8f, 1.0f}, {3.7f, 1.6f, 1.2f}, active);

    // Before purchase: the outline and the pad with the price.
    BuildSpotLook(scene, &parts.inactive->transform(), {3.9f, 3.8f}, accent);
    PadParts pad = BuildPad(scene, &parts.inactive->transform(), {0, 0, -0.6f}, Hex(0x4FB0C6),
                            std::string(KindTicker(site.kindNumber)) + " FARM");

    Farm* farm = parts.root->AddComponent<Farm>();
    farm->priority = site.priority;
    farm->_configIndex = site.configIndex;
    farm->SetUpgradeResource(dollars);
    farm->UpgradeSettings.StartPrice = 50;
    WireLooks(farm, parts, pad);
    farm->upgradeTrigger = BuildUpgradePad(scene, active, WallSide(site), -1.0f);

    // The storage tray (its box is where the player stands to collect).
    GameObject* sgo = scene.CreateGameObject("Storage", &parts.root->transform());
    sgo->tag = "Storage";
    sgo->SetActive(false);
    // The grid's first layer lies on the tray; further layers pile up one coin thickness each.
    sgo->transform().SetLocalPosition({0, 0.13f, -1.0f});
    auto* zone = sgo->AddComponent<BoxCollider>();
    zone->SetIsTrigger(true);
    zone->SetSize({2.6f, 2.0f, 1.8f});
    Storage* storage = sgo->AddComponent<Storage>();
    storage->countRowsStorage = 4;
    storage->countColumnsStorage = 2;
    storage->sizeStorage = {2.2f, 0.34f, 1.4f};
    storage->spaceY = 0.17f;
    storage->UpgradeSettings.StartCapacity = 12;
    storage->UpgradeSettings.UpgradeStatValueStep = 4;
    storage->UpgradeSettings.StartPrice = 60;
    storage->SetUpgradeResource(dollars);
    sgo->SetActive(true);

    GameObject* mgo = scene.CreateGameObject("Generator", &parts.root->transform());
    mgo->SetActive(false);
    mgo->transform().SetLocalPosition({0, 1.8f, 0.6f});
    auto* module = mgo->AddComponent<GenerateResourceModule>();
    module->resource = kind;
    module->storage = storage;
    module->spawnPosition = &mgo->transform();
    module->UpgradeSettings.StartTime = 3.0f;
    module->UpgradeSettings.UpgradeStatValueStep = 0.08f;
    module->UpgradeSettings.StartPrice = 80;
    module->SetUpgradeResource(dollars);
    mgo->SetActive(true);

    GameObject* ogo = scene.CreateGameObject("OfflineGenerator", &parts.root->transform());
    ogo->SetActive(false);
    ogo->transform().SetLocalPosition({0, 1.8f, 0.6f});
    auto* offline = ogo->AddComponent<OfflineResourceGenerator>();
    offline->resource = kind;
    offline->storage = storage;
    offline->spawnPosition = &ogo->transform();
    offline->UpgradeSettings.StartTime = 3.0f;
    ogo->SetActive(true);

    farm->_storage = storage;
    farm->generateResourceModules = {module};
    farm->offlineResourceGenerator = offline;
    farm->UpgradableObjects = {module, storage};
    const std::string roomId = RoomOf(site).analyticsId;
    const std::string farmId = Lower(site.name) + "_" + roomId;
    Name(*farm, farmId, "farm", "purchase", roomId, "矿场", accent, "coin");
    Name(*module, farmId + "_miner", "generator", "power", roomId, std::string(KindTicker(site.kindNumber)) + " 矿机", accent,
         KindTicker(site.kindNumber));
    Name(*storage, farmId + "_storage", "storage", "capacity", roomId, "托盘容量", Hex(0x90BE6D), "storage");

    // The mining boost's pad, out in the aisle: shown only while a boost is offered.
    GameObject* boostPad = Prop(scene, "BoostPad", MeshKind::Cylinder, {-WallSide(site) * 1.9f, 0.03f, -1.0f},
                                {1.0f, 0.06f, 1.0f}, Hex(0xB388FF), &parts.root->transform(), 0.5f, glm::vec3(0.2f, 0.1f, 0.4f));
    auto* boostZone = boostPad->AddComponent<BoxCollider>();
    boostZone->SetIsTrigger(true);
    boostZone->SetSize({1.0f, 25.0f, 1.0f});
    GameObject* boostLabel = scene.CreateGameObject("Label", &boostPad->transform());
    boostLabel->transform().SetLocalPosition({0, 18.0f, 0});
    auto* boostText = boostLabel->AddComponent<TextMesh>();
    boostText->text = "BOOST";
    boostText->characterSize = 0.4f;
    boostText->color = Hex(0xE0D4FF);
    farm->BoostTrigger = boostPad->AddComponent<BuyTrigger>();
    boostPad->SetActive(false);
    parts.root->SetActive(true);
    room->farms.push_back(farm);

    farm->SetUniqueID(WorldLayout::kFarmRecordId);
    storage->SetUniqueID(WorldLayout::kFarmRecordId);
    module->SetUniqueID(WorldLayout::kFarmRecordId);
    offline->SetUniqueID(WorldLayout::kFarmRecordId);
    SavableEntity* entity = Entity(*farm, site.id);
    entity->ChildEntities = {Entity(*storage, WorldLayout::kFarmStorageRecordId),
                             Entity(*module, WorldLayout::kFarmProducerRecordId),
                             Entity(*offline, WorldLayout::kFarmOfflineRecordId)};
    w.entities.push_back(entity);
}

void BuildBankLook(Scene& scene, Transform* active, bool secondRoom) {
    Prop(scene, "Vault", MeshKind::Cylinder, {0, 0.75f, 0.8f}, {1.9f, 1.5f, 1.9f}, secondRoom ? Hex(0x9AD1D4) : Hex(0xFFC857), active);
    Prop(scene, "Roof", MeshKind::Cone, {0, 1.9f, 0.8f}, {2.2f, 0.8f, 2.2f}, Hex(0xE9724C), active);
    for (int i = 0; i < 4; ++i)
        Prop(scene, "Column", MeshKind::Cylinder, {-0.75f + static_cast<float>(i) * 0.5f, 0.7f, -0.35f}, {0.16f, 1.4f, 0.16f},
             Hex(0xFFF8E7), active);
    GameObject* coin = Prop(scene, "BankCoin", MeshKind::Coin, {0, 2.9f, 0.8f}, {0.8f, 0.8f, 0.8f}, Hex(0xFFD23F), active, 0.9f,
                            glm::vec3(0.2f, 0.15f, 0.0f));
    coin->transform().SetLocalEulerAngles({90, 0, 0});
    coin->AddComponent<Spinner>();
    // Right before the columns, so the exchange spot in front of it stays clear.
    Prop(scene, "Counter", MeshKind::Box, {0, 0.35f, -0.5f}, {1.6f, 0.7f, 0.3f}, Hex(0x6D597A), active);
    Blocker(scene, "VaultBlock", {0, 0.8f, 0.8f}, {1.9f, 1.6f, 1.9f}, active);
}

void BuildHouseLook(Scene& scene, Transform* active, bool secondRoom) {
    Prop(scene, "House", MeshKind::Box, {0, 0.7f, 0.8f}, {2.4f, 1.4f, 1.9f}, secondRoom ? Hex(0xB5EAD7) : Hex(0x9AD1D4), active);
    Prop(scene, "Roof", MeshKind::Cone, {0, 1.85f, 0.8f}, {2.9f, 0.9f, 2.4f}, Hex(0xD65A67), active);
    Prop(scene, "HouseDoor", MeshKind::Box, {0, 0.45f, -0.16f}, {0.55f, 0.9f, 0.04f}, Hex(0x7F5539), active);
    for (int i = -1; i <= 1; i += 2)
        Prop(scene, "Window", MeshKind::Box, {static_cast<float>(i) * 0.75f, 0.85f, -0.16f}, {0.4f, 0.36f, 0.04f}, Hex(0xFFF3B0), active,
             0.6f, glm::vec3(0.4f, 0.35f, 0.15f));
    Prop(scene, "WorkerTray", MeshKind::Box, {0, 0.04f, -1.2f}, {2.2f, 0.08f, 0.9f}, Hex(0xECEFF1), active);
    Blocker(scene, "HouseBlock", {0, 0.7f, 0.8f}, {2.4f, 1.4f, 1.9f}, active);
}

void BuildStationLook(Scene& scene, Transform* active) {
    Prop(scene, "Plinth", MeshKind::Cylinder, {0, 0.2f, 0.6f}, {2.6f, 0.4f, 2.6f}, Hex(0x577590), active);
    GameObject* gear = Prop(scene, "Gear", MeshKind::Cylinder, {0, 1.6f, 0.6f}, {1.4f, 0.25f, 1.4f}, Hex(0x90BE6D), active, 0.6f);
    gear->AddComponent<Spinner>()->degreesPerSecond = 40.0f;
    Prop(scene, "Arrow", MeshKind::Cone, {0, 2.4f, 0.6f}, {0.7f, 0.8f, 0.7f}, Hex(0xF9C74F), active, 0.5f, glm::vec3(0.25f, 0.2f, 0));
    Prop(scene, "Shoe", MeshKind::Capsule, {0, 0.8f, 0.6f}, {0.5f, 0.4f, 0.9f}, Hex(0xF94144), active);
}

// Painted on the floor where the bank's pad was, shown once the bank is bought: a solid gold
// frame (unlike the dashed outline of a spot for sale) with a dollar sign, so the player knows
// where to stand to turn coins into dollars.
void BuildExchangeSpot(Scene& scene, Transform* active, glm::vec3 at) {
    const float s = 1.6f, t = 0.12f;
    const glm::vec4 gold = Hex(0xF9C74F);
    GameObject* spot = scene.CreateGameObject("ExchangeSpot", active);
    spot->transform().SetLocalPosition(at);
    Transform* st = &spot->transform();
    Prop(scene, "Fill", MeshKind::Box, {0, 0.012f, 0}, {s, 0.01f, s}, Hex(0xF9C74F, 0.35f), st);
    Prop(scene, "Edge", MeshKind::Box, {0, 0.02f, s * 0.5f}, {s + t, 0.02f, t}, gold, st);
    Prop(scene, "Edge", MeshKind::Box, {0, 0.02f, -s * 0.5f}, {s + t, 0.02f, t}, gold, st);
    Prop(scene, "Edge", MeshKind::Box, {s * 0.5f, 0.02f, 0}, {t, 0.02f, s}, gold, st);
    Prop(scene, "Edge", MeshKind::Box, {-s * 0.5f, 0.02f, 0}, {t, 0.02f, s}, gold, st);
    GameObject* sign = scene.CreateGameObject("Sign", st);
    sign->transform().SetLocalPosition({0, 0.03f, 0});
    sign->transform().SetLocalEulerAngles({90, 0, 0});
    auto* text = sign->AddComponent<TextMesh>();
    text->text = "$";
    text->characterSize = 1.1f;
    text->billboard = false;
    text->color = Hex(0x2D6A4F);
    text->outline = false;
}

// The bank's counter: standing on the spot where its pad was exchanges the carried crypto.
ExchangeModule* BuildExchanger(WorldParts& w, GameObject* bankRoot, const glm::vec3& counterAt) {
    Scene& scene = w.scene;
    GameObject* zone = scene.CreateGameObject("Exchanger", &bankRoot->transform());
    zone->transform().SetLocalPosition(counterAt + glm::vec3(0, 0.5f, 0));
    auto* trigger = zone->AddComponent<BoxCollider>();
    trigger->SetSize({2.6f, 1.0f, 2.6f});
    trigger->SetIsTrigger(true);
    auto* exchanger = zone->AddComponent<ExchangeModule>();
    auto* rate = zone->AddComponent<ExchangerRate>();
    // Rate steps per level, in the order Bitcoin, Ethereum, Dogecoin.
    rate->UpgradeSettings.ExchangeRatesUpgradeSteps = {2, 5, 1};
    exchanger->_exchangeRate = rate;
    exchanger->outResource = w.resources->Kind(0);
    // Their upgrades are paid in dollars, as every other building's.
    exchanger->SetUpgradeResource(w.resources->Kind(0));
    rate->SetUpgradeResource(w.resources->Kind(0));
    // In front of the vault, so the coins are seen landing and the notes leaving.
    GameObject* counter = scene.CreateGameObject("Counter", &bankRoot->transform());
    counter->transform().SetLocalPosition({0, 1.0f, -0.35f});
    exchanger->takeMoneyPosition = &counter->transform();
    GameObject* spawn = scene.CreateGameObject("Spawn", &bankRoot->transform());
    spawn->transform().SetLocalPosition({0, 1.3f, -0.35f});
    exchanger->spawnResourcePosition = &spawn->transform();
    return exchanger;
}

void BuildSite(WorldParts& w, const SiteLayout& site, Chunk* room, GameObject* gate) {
    Scene& scene = w.scene;
    SiteParts parts = SiteRoot(scene, site, &room->transform());
    Transform* active = &parts.active->transform();
    const bool second = site.room > 0;
    glm::vec2 footprint{3.8f, 3.8f};
    glm::vec3 padAt{0, 0, -1.0f};
    std::string icon = "$";
    switch (site.kind) {
        case SiteKind::Bank:
            BuildBankLook(scene, active, second);
            icon = "BANK";
            break;
        case SiteKind::WorkerHouse:
            BuildHouseLook(scene, active, second);
            icon = "WORKERS";
            break;
        case SiteKind::PersonalUpgrade:
            BuildStationLook(scene, active);
            icon = "UPGRADE";
            break;
        case SiteKind::Door:
            // The pad stands in room 0 before the wall; the arch frames the opening once bought.
            footprint = {2.4f, 2.4f};
            padAt = {-1.8f, 0, 0};
            Prop(scene, "ArchLeft", MeshKind::Box, {0, 1.3f, -1.4f}, {0.6f, 2.6f, 0.6f}, Hex(0xF9C74F), active);
            Prop(scene, "ArchRight", MeshKind::Box, {0, 1.3f, 1.4f}, {0.6f, 2.6f, 0.6f}, Hex(0xF9C74F), active);
            Prop(scene, "ArchTop", MeshKind::Box, {0, 2.75f, 0}, {0.6f, 0.4f, 3.4f}, Hex(0xF9C74F), active);
            icon = "ROOM 2";
            break;
        case SiteKind::Farm: break;
    }
    BuildSpotLook(scene, &parts.inactive->transform(), footprint, Hex(0xFFFFFF));
    PadParts pad = BuildPad(scene, &parts.inactive->transform(), padAt, Hex(0x4FB0C6), icon);

    Building* b = nullptr;
    if (site.kind == SiteKind::Bank) {
        Bank* bank = parts.root->AddComponent<Bank>();
        bank->ConfigIndex = site.configIndex;
        // The spot lies in front of the counter and takes in the pad, where the buyer stands.
        const glm::vec3 spotAt = padAt + glm::vec3(0, 0, -0.45f);
        bank->exchangeModule = BuildExchanger(w, parts.root, spotAt);
        BuildExchangeSpot(scene, active, spotAt);
        bank->UpgradableObjects = {bank->exchangeModule, bank->exchangeModule->ExchangeRate()};
        const std::string roomId = RoomOf(site).analyticsId;
        Name(*bank, "bank_" + roomId, "bank", "purchase", roomId, "银行", Hex(0xE9724C), "dollar");
        Name(*bank->exchangeModule, "bank_" + roomId + "_exchanger", "exchanger", "speed", roomId, "兑换速度", Hex(0xE9724C),
             "speed");
        Name(*bank->exchangeModule->ExchangeRate(), "bank_" + roomId + "_rates", "exchanger", "rate", roomId, "兑换汇率",
             Hex(0xF9C74F), "rate");
        b = bank;
    } else if (site.kind == SiteKind::Door) {
        Door* door = parts.root->AddComponent<Door>();
        door->ConfigIndex = site.configIndex;
        // Short by at most this share of the price, a video opens it.
        door->PercentToShowReward = 30.0f;
        door->_rewardPanel = w.doorOffer;
        b = door;
    } else {
        SiteBuilding* spot = parts.root->AddComponent<SiteBuilding>();
        spot->AnalyticsSettings._analyticsRoomId = RoomOf(site).analyticsId;
        spot->kind = site.kind;
        spot->_configIndex = site.configIndex;
        b = spot;
    }
    b->priority = site.priority;
    b->SetUpgradeResource(w.resources->Kind(0));
    b->UpgradeSettings.StartPrice = 100;
    WireLooks(b, parts, pad);
    if (site.kind == SiteKind::Bank || site.kind == SiteKind::WorkerHouse)
        b->upgradeTrigger = BuildUpgradePad(scene, active, WallSide(site), -1.2f);
    if (gate) {
        Ref<GameObject> g = gate;
        b->OnBuy.Subscribe([g] {
            if (GameObject* go = g.Get()) go->SetActive(false);
        });
    }
    parts.root->SetActive(true);
    switch (site.kind) {
        case SiteKind::Bank: room->banks.push_back(b); break;
        case SiteKind::WorkerHouse: room->slaveHouses.push_back(b); break;
        case SiteKind::PersonalUpgrade: room->personalUpgrade = b; break;
        case SiteKind::Door: room->doors.push_back(b); break;
        case SiteKind::Farm: break;
    }
    b->SetUniqueID(WorldLayout::kBuildingRecordId);
    SavableEntity* entity = Entity(*b, site.id);
    if (auto* bank = dynamic_cast<Bank*>(b)) {
        ExchangeModule* exchanger = bank->exchangeModule;
        exchanger->SetUniqueID(WorldLayout::kBankExchangerRecordId);
        exchanger->ExchangeRate()->SetUniqueID(WorldLayout::kBankRateRecordId);
        entity->ChildEntities = {Entity(*exchanger, WorldLayout::kBankExchangerRecordId)};
        // Exchanger and rates share the counter's object, so one child entity carries both records.
    }
    w.entities.push_back(entity);
}

// The z of the door in the right wall of this room, if it has one.
std::optional<float> DoorZ(const RoomLayout& r) {
    for (const SiteLayout& s : WorldLayout::Sites())
        if (s.kind == SiteKind::Door && s.room == r.configIndex) return s.position.z;
    return std::nullopt;
}

Chunk* BuildRoom(WorldParts& w, const RoomLayout& r, bool leftWall, bool rightWall) {
    Scene& scene = w.scene;
    GameObject* go = scene.CreateGameObject(r.name);
    Transform* t = &go->transform();
    const float hx = r.size.x * 0.5f, hz = r.size.z * 0.5f;
    const glm::vec3 c = r.centre;
    Prop(scene, "Floor", MeshKind::Box, c + glm::vec3(0, -0.5f, 0), {r.size.x, 1.0f, r.size.z}, r.floorColour, t);
    Blocker(scene, "FloorBlock", c + glm::vec3(0, -0.5f, 0), {r.size.x + 1.0f, 1.0f, r.size.z + 1.0f}, t);
    // A checker of lighter tiles and a centre path.
    const int tilesX = static_cast<int>(r.size.x / 2.0f), tilesZ = static_cast<int>(r.size.z / 2.0f);
    for (int ix = 0; ix < tilesX; ++ix)
        for (int iz = 0; iz < tilesZ; ++iz)
            if ((ix + iz) % 2 == 0)
                Prop(scene, "Tile", MeshKind::Box, c + glm::vec3(-hx + 1.0f + static_cast<float>(ix) * 2.0f, 0.002f, -hz + 1.0f + static_cast<float>(iz) * 2.0f),
                     {2.0f, 0.004f, 2.0f}, r.tileColour, t);
    Prop(scene, "Path", MeshKind::Box, c + glm::vec3(0, 0.006f, 0), {1.6f, 0.004f, r.size.z - 1.0f}, Hex(0xFFFFFF, 0.55f), t);

    // Back wall and side walls (the wall shared with the next room has the door gap).
    Prop(scene, "BackWall", MeshKind::Box, c + glm::vec3(0, 1.0f, hz + 0.25f), {r.size.x + 0.5f, 2.0f, 0.5f}, r.wallColour, t);
    Blocker(scene, "FrontEdge", c + glm::vec3(0, 1.0f, -hz - 0.25f), {r.size.x + 0.5f, 2.0f, 0.5f}, t);
    Prop(scene, "FrontKerb", MeshKind::Box, c + glm::vec3(0, 0.15f, -hz - 0.15f), {r.size.x + 0.5f, 0.3f, 0.3f}, r.wallColour, t);
    // Side walls; the right one has the door's gap (the gate in it is the door's).
    const std::optional<float> door = DoorZ(r);
    auto sideWall = [&](float x, std::optional<float> gapAt) {
        if (!gapAt) {
            Prop(scene, "SideWall", MeshKind::Box, c + glm::vec3(x, 1.0f, 0), {0.5f, 2.0f, r.size.z}, r.wallColour, t);
            Blocker(scene, "WallBlock", c + glm::vec3(x, 1.0f, 0), {0.5f, 2.0f, r.size.z}, t);
            return;
        }
        const float gapLo = *gapAt - c.z - 1.5f, gapHi = *gapAt - c.z + 1.5f;
        const float lenA = gapLo + hz, lenB = hz - gapHi;
        for (auto [mid, len] : {std::pair{-hz + lenA * 0.5f, lenA}, std::pair{hz - lenB * 0.5f, lenB}}) {
            if (len <= 0.01f) continue;
            Prop(scene, "SideWall", MeshKind::Box, c + glm::vec3(x, 1.0f, mid), {0.5f, 2.0f, len}, r.wallColour, t);
            Blocker(scene, "WallBlock", c + glm::vec3(x, 1.0f, mid), {0.5f, 2.0f, len}, t);
        }
    };
    if (leftWall) sideWall(-hx - 0.25f, std::nullopt);
    if (rightWall) sideWall(hx + 0.25f, door);
    Blocker(scene, "WallBlock", c + glm::vec3(0, 1.0f, hz + 0.25f), {r.size.x + 0.5f, 2.0f, 0.5f}, t);

    // Props: potted plants in the corners, crates by the back wall.
    const glm::vec3 corners[] = {{-hx + 0.8f, 0, hz - 0.8f}, {hx - 0.8f, 0, hz - 0.8f}, {-hx + 0.8f, 0, -hz + 0.8f}, {hx - 0.8f, 0, -hz + 0.8f}};
    for (const glm::vec3& p : corners) {
        Prop(scene, "Pot", MeshKind::Cylinder, c + p + glm::vec3(0, 0.3f, 0), {0.7f, 0.6f, 0.7f}, Hex(0xC97B63), t);
        Prop(scene, "Plant", MeshKind::Sphere, c + p + glm::vec3(0, 1.0f, 0), {1.0f, 1.0f, 1.0f}, Hex(0x6BCB77), t);
    }
    // Posters on the back wall (the room's name is on the screen's top row), a rug and benches by the entrance.
    const unsigned posters[] = {0xF94144, 0x43AA8B, 0x577590, 0xF9C74F};
    for (int i = 0; i < 4; ++i)
        Prop(scene, "Poster", MeshKind::Box, c + glm::vec3(-4.2f + static_cast<float>(i) * 2.8f, 1.25f, hz - 0.02f), {1.2f, 0.9f, 0.05f},
             Hex(posters[i]), t, 0.3f);
    // An oval with a border and a woven band: a square on the floor is something to stand on,
    // and this is only a rug.
    const std::pair<float, unsigned> rings[] = {{1.0f, 0x6D3B47}, {0.93f, 0xC06C84}, {0.62f, 0xF3D9B1}, {0.56f, 0xC06C84}};
    for (std::size_t i = 0; i < std::size(rings); ++i)
        Prop(scene, "Rug", MeshKind::Cylinder, c + glm::vec3(0, 0.008f + 0.003f * static_cast<float>(i), -hz + 1.8f),
             glm::vec3(3.0f, 0.006f, 1.9f) * glm::vec3(rings[i].first, 1.0f, rings[i].first), Hex(rings[i].second), t, 0.05f);
    for (int side = -1; side <= 1; side += 2) {
        const glm::vec3 at = c + glm::vec3(static_cast<float>(side) * (hx - 0.7f), 0, -hz + 2.0f);
        Prop(scene, "Bench", MeshKind::Box, at + glm::vec3(0, 0.35f, 0), {0.6f, 0.12f, 1.8f}, Hex(0x8D6E63), t);
        Prop(scene, "BenchLeg", MeshKind::Box, at + glm::vec3(0, 0.15f, -0.7f), {0.5f, 0.3f, 0.1f}, Hex(0x5D4037), t);
        Prop(scene, "BenchLeg", MeshKind::Box, at + glm::vec3(0, 0.15f, 0.7f), {0.5f, 0.3f, 0.1f}, Hex(0x5D4037), t);
        Prop(scene, "Cooler", MeshKind::Cylinder, c + glm::vec3(static_cast<float>(side) * (hx - 0.6f), 0.6f, 0.0f),
             {0.5f, 1.2f, 0.5f}, Hex(0x90E0EF), t, 0.6f);
    }
    for (int i = 0; i < 3; ++i)
        Prop(scene, "Crate", MeshKind::Box, c + glm::vec3(-1.6f + static_cast<float>(i) * 0.9f, 0.35f, hz - 0.6f), {0.7f, 0.7f, 0.7f},
             Hex(0xD4A373), t);

    // The zone that tells the player which room it stands in.
    GameObject* zoneGo = scene.CreateGameObject("RoomZone", t);
    zoneGo->tag = "Chunk";
    zoneGo->transform().SetPosition(c + glm::vec3(0, 1.0f, 0));
    auto* roomZone = zoneGo->AddComponent<BoxCollider>();
    roomZone->SetIsTrigger(true);
    roomZone->SetSize({r.size.x, 2.0f, r.size.z});

    Chunk* chunk = go->AddComponent<Chunk>();
    chunk->_uniqueID = WorldLayout::kRoomRecordId;
    chunk->_configIndex = r.configIndex;
    chunk->AnalyticsId = r.analyticsId;
    GameObject* start = scene.CreateGameObject("PlayerStart", t);
    start->transform().SetPosition(r.playerStart);
    chunk->defaultPlayerPosition = &start->transform();
    w.entities.push_back(Entity(*chunk, r.id));
    w.rooms.push_back(chunk);
    return chunk;
}


}  // namespace

void BuildDefaultWorld(Scene& scene) {
    GameObject* worldGo = scene.CreateGameObject("World");
    auto* resources = worldGo->AddComponent<WorldResources>();
    WorldParts w{scene, resources, {}, {}};

    // Grass around the rooms, with trees, so the view never ends in the sky.
    GameObject* outside = scene.CreateGameObject("Outside");
    // In tiles: where lighting is worked out per corner (software rasterisers), one 90 m face
    // would take the fog of its far corners right up to the walls.
    for (int ix = 0; ix < 9; ++ix)
        for (int iz = 0; iz < 8; ++iz)
            Prop(scene, "Grass", MeshKind::Box, {8 - 40 + 10.0f * static_cast<float>(ix), -0.6f, -35 + 10.0f * static_cast<float>(iz)},
                 {10.05f, 1, 10.05f}, Hex(0x7CC97A), &outside->transform());
    Blocker(scene, "GrassBlock", {8, -0.6f, 0}, {90, 1, 80}, &outside->transform());
    const glm::vec2 trees[] = {{-11, -6}, {-10, 0}, {-12, 5}, {-9, 10}, {-3, 13}, {5, 12.5f}, {14, 13}, {24, 12},
                               {28, 5}, {27, -3}, {26, -9}, {-6, -12}, {4, -13}, {12, -12.5f}, {20, -12}, {-13, -11}};
    for (const glm::vec2& p : trees) {
        const float s = 0.8f + 0.3f * std::fmod(std::abs(p.x * 7.0f + p.y * 3.0f), 3.0f) / 3.0f;
        Prop(scene, "Trunk", MeshKind::Cylinder, {p.x, 0.5f * s, p.y}, {0.35f * s, 1.0f * s, 0.35f * s}, Hex(0x9C6B4E),
             &outside->transform());
        Prop(scene, "Leaves", MeshKind::Sphere, {p.x, 1.7f * s, p.y}, {1.8f * s, 1.6f * s, 1.8f * s}, Hex(0x6BCB77),
             &outside->transform());
    }

    GameObject* sun = scene.CreateGameObject("Directional Light");
    sun->transform().SetEulerAngles({50, -35, 0});
    sun->AddComponent<Light>();

    GameObject* savingGo = scene.CreateGameObject("SavingManager");
    auto* saving = savingGo->AddComponent<SavingManager>();

    // Canvas: the money bar at the top, the joystick at the bottom centre.
    GameObject* canvasGo = scene.CreateGameObject("Canvas");
    canvasGo->AddComponent<Canvas>();
    GameObject* joyGo = scene.CreateGameObject("Joystick", &canvasGo->transform());
    auto* joystick = joyGo->AddComponent<FixedJoystick>();
    auto* canvasController = canvasGo->AddComponent<CanvasController>();
    canvasController->joystick = joystick;
    // An unreadable save was set aside at load: tell the player once, briefly.
    NoticeBanner* notice = NoticeBanner::Build(scene, &canvasGo->transform());
    Ref<SavingManager> savingRef = saving;
    // The technical reason is in the log; the player gets the short version.
    notice->source = [savingRef] {
        if (!savingRef || savingRef->LoadNotice().empty()) return std::string();
        return std::string("Your saved game could not be read. It was kept aside and a new game started.");
    };
    notice->clearSource = [savingRef] {
        if (savingRef) savingRef->ClearLoadNotice();
    };

    // The panels first: buildings are given theirs as they are built.
    const CanvasScreens screens = BuildCanvasScreens(scene, &canvasGo->transform(), *canvasController, resources->Kind(0));
    w.doorOffer = screens.door;

    // Rooms and their buildings.
    const auto& rooms = WorldLayout::Rooms();
    for (std::size_t i = 0; i < rooms.size(); ++i) BuildRoom(w, rooms[i], i == 0, true);
    GameObject* gate = nullptr;
    for (const SiteLayout& site : WorldLayout::Sites()) {
        // A door belongs to the room it unlocks, so the room is unlocked when the door is bought.
        const int owner = site.kind == SiteKind::Door ? site.room + 1 : site.room;
        Chunk* room = w.rooms[static_cast<std::size_t>(owner)];
        if (site.kind == SiteKind::Farm) {
            BuildFarm(w, site, room);
            continue;
        }
        if (site.kind == SiteKind::Door) {
            gate = Prop(scene, "Gate", MeshKind::Box, site.position + glm::vec3(0, 1.0f, 0), {0.35f, 2.0f, 3.0f}, Hex(0x6D597A),
                        &w.rooms[0]->transform());
            gate->AddComponent<BoxCollider>();
            for (int k = 0; k < 3; ++k)
                Prop(scene, "Bar", MeshKind::Box, {-0.6f, 0.1f, -0.33f + static_cast<float>(k) * 0.33f}, {0.5f, 0.05f, 0.05f},
                     Hex(0xF9C74F), &gate->transform());
        }
        BuildSite(w, site, room, site.kind == SiteKind::Door ? gate : nullptr);
    }

    // The player, its follow camera and its money display on the canvas.
    PlayerBuildOptions playerOptions;
    playerOptions.table = resources->table();
    playerOptions.canvas = &canvasGo->transform();
    playerOptions.playerId = WorldLayout::kPlayerRecordId;
    playerOptions.stackId = WorldLayout::kPlayerStackRecordId;
    playerOptions.moveId = WorldLayout::kPlayerMoveRecordId;
    PlayerController* player = PlayerTemplates::Build(scene, playerOptions);
    player->transform().SetPosition(rooms[0].playerStart);
    BuildRoomTitle(scene, &canvasGo->transform(), player);
    FinishCanvasScreens(screens, player);
    // Watched like the upgrade screens: the character stands while the player reads it.
    canvasController->WatchPanel(screens.welcomeBack);
    auto* welcome = canvasGo->AddComponent<WelcomeBack>();
    welcome->panel = screens.welcomeBack;
    welcome->saving = saving;
    for (Chunk* room : w.rooms) welcome->farms.insert(welcome->farms.end(), room->farms.begin(), room->farms.end());
    BuildOverlay(scene);
    GameObject* servicesGo = scene.CreateGameObject("Services");
    servicesGo->AddComponent<ConnectionUpdate>();
    servicesGo->AddComponent<Ostrel::Analytic::Analytics>();
    SavableEntity* playerEntity = Entity(*player, WorldLayout::kPlayerEntityId);
    if (MultiColumnJointStack* stack = player->stackModule.Get())
        playerEntity->ChildEntities.push_back(Entity(*stack, WorldLayout::kPlayerStackEntityId));

    GameObject* camGo = scene.CreateGameObject("Main Camera");
    camGo->tag = "MainCamera";
    camGo->AddComponent<Camera>();
    camGo->AddComponent<CameraBrain>();
    // Higher and further back than the rig's own framing: the whole room reads as a diorama.
    if (VirtualCamera* vc = PlayerTemplates::BuildFollowCamera(scene, player->transform())) {
        vc->transform().SetLocalPosition({0, 15.5f, -10.5f});
        vc->transform().SetLocalEulerAngles({54, 0, 0});
    }

    // The save order: player, rooms, then the buildings in layout order.
    saving->SavableEntities.push_back(playerEntity);
    for (const Ref<SavableEntity>& e : w.entities) saving->SavableEntities.push_back(e);

    // The controller joins last: its creation runs start-up phase 1 over the scene data above.
    GameObject* gameGo = scene.CreateGameObject("GameController");
    gameGo->SetActive(false);
    auto* game = gameGo->AddComponent<GameController>();
    game->chunks = w.rooms;
    game->canvasController = canvasController;
    game->playerController = player;
    gameGo->SetActive(true);
}
