#include "content/BankSite.h"
#include "content/Prop.h"
#include "content/SiteFrame.h"
#include "content/Spinner.h"
#include "content/WorldLayout.h"
#include "content/WorldParts.h"
#include "content/WorldResources.h"
#include "persistence/SavableEntity.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/TextMesh.h"
#include "platform/physics/BoxCollider.h"
#include "production/ExchangeModule.h"
#include "production/ExchangerRate.h"
#include "world/Bank.h"
#include "world/Chunk.h"

namespace {

void BuildBankLook(Scene& scene, Transform* active, bool secondRoom) {
    Prop(scene, "Vault", MeshKind::Cylinder, {0, 0.75f, 0.8f}, {1.9f, 1.5f, 1.9f},
         secondRoom ? Hex(0x9AD1D4) : Hex(0xFFC857), active);
    Prop(scene, "Roof", MeshKind::Cone, {0, 1.9f, 0.8f}, {2.2f, 0.8f, 2.2f}, Hex(0xE9724C), active);
    for (int i = 0; i < 4; ++i)
        Prop(scene, "Column", MeshKind::Cylinder, {-0.75f + static_cast<float>(i) * 0.5f, 0.7f, -0.35f},
             {0.16f, 1.4f, 0.16f}, Hex(0xFFF8E7), active);
    GameObject* coin = Prop(scene, "BankCoin", MeshKind::Coin, {0, 2.9f, 0.8f}, {0.8f, 0.8f, 0.8f}, Hex(0xFFD23F),
                            active, 0.9f, glm::vec3(0.2f, 0.15f, 0.0f));
    coin->transform().SetLocalEulerAngles({90, 0, 0});
    coin->AddComponent<Spinner>();
    // Right before the columns, so the exchange spot in front of it stays clear.
    Prop(scene, "Counter", MeshKind::Box, {0, 0.35f, -0.5f}, {1.6f, 0.7f, 0.3f}, Hex(0x6D597A), active);
    Blocker(scene, "VaultBlock", {0, 0.8f, 0.8f}, {1.9f, 1.6f, 1.9f}, active);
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

}  // namespace

void BuildBankSite(WorldParts& w, const SiteLayout& site, Chunk* room) {
    SiteFrame frame = SiteFrame::Create(w.scene, site, &room->transform());
    BuildBankLook(w.scene, frame.activeLook(), site.room > 0);
    frame.BuildSpotLook({3.8f, 3.8f}, Hex(0xFFFFFF));
    const glm::vec3 padAt{0, 0, -1.0f};
    SiteFrame::Pad pad = frame.BuildPad(padAt, Hex(0x4FB0C6), "BANK");

    Bank* bank = frame.root->AddComponent<Bank>();
    bank->ConfigIndex = site.configIndex;
    // The spot lies in front of the counter and takes in the pad, where the buyer stands.
    const glm::vec3 spotAt = padAt + glm::vec3(0, 0, -0.45f);
    ExchangeModule* exchanger = BuildExchanger(w, frame.root, spotAt);
    BuildExchangeSpot(w.scene, frame.activeLook(), spotAt);
    bank->exchangeModule = exchanger;
    bank->UpgradableObjects = {exchanger, exchanger->ExchangeRate()};
    frame.Finish(*bank, site, pad, w.resources->Kind(0), 100);
    bank->upgradeTrigger = frame.BuildUpgradePad(SiteFrame::WallSide(site), -1.2f);
    frame.root->SetActive(true);
    room->banks.push_back(bank);

    bank->SetUniqueID(WorldLayout::kBuildingRecordId);
    exchanger->SetUniqueID(WorldLayout::kBankExchangerRecordId);
    exchanger->ExchangeRate()->SetUniqueID(WorldLayout::kBankRateRecordId);
    SavableEntity* entity = Entity(*bank, site.id);
    // Exchanger and rates share the counter's object, so one child entity carries both records.
    entity->ChildEntities = {Entity(*exchanger, WorldLayout::kBankExchangerRecordId)};
    w.entities.push_back(entity);
}
