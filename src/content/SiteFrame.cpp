/*
 * Builds the object tree that building sites share: a root, Open below it, and under Open an
 * inactive and an active look. Create comes first, as the other builders hang their props on its
 * objects; BuildPad then returns the trigger and price text that Finish connects to the building.
 * The spot outline and buy pad belong to the inactive look and the upgrade pad to the active one,
 * so switching looks also switches which pad can be used.
 */
#include "content/SiteFrame.h"
#include "content/PriceTag.h"
#include "content/Prop.h"
#include "content/WorldLayout.h"
#include "platform/GameObject.h"
#include "platform/ParticleEffect.h"
#include "platform/Scene.h"
#include "platform/TextMesh.h"
#include "platform/physics/BoxCollider.h"
#include "world/Building.h"
#include "world/BuyTrigger.h"

SiteFrame SiteFrame::Create(Scene& scene, const SiteLayout& site, Transform* room) {
    GameObject* root = scene.CreateGameObject(site.name, room);
    // Hidden before anything is added, so whatever is built below stays inactive until the root is
    // switched on.
    root->SetActive(false);
    root->transform().SetPosition(site.position);
    root->transform().SetEulerAngles({0, site.yaw, 0});
    GameObject* open = scene.CreateGameObject("Open", &root->transform());
    GameObject* inactive = scene.CreateGameObject("Inactive", &open->transform());
    GameObject* active = scene.CreateGameObject("Active", &open->transform());
    active->SetActive(false);
    return {root, open, inactive, active};
}

float SiteFrame::WallSide(const SiteLayout& site) {
    const RoomLayout& room = WorldLayout::Rooms()[static_cast<std::size_t>(site.room)];
    // -1 is the left half of the room, +1 the right; a site exactly on the centre line counts as
    // right.
    return site.position.x < room.centre.x ? -1.0f : 1.0f;
}

Scene& SiteFrame::scene() const { return root->scene(); }
Transform* SiteFrame::activeLook() const { return &active->transform(); }
Transform* SiteFrame::inactiveLook() const { return &inactive->transform(); }

void SiteFrame::BuildSpotLook(glm::vec2 footprint, glm::vec4 accent) const {
    Scene& s = scene();
    Transform* at = inactiveLook();
    const float w = footprint.x, d = footprint.y, t = 0.12f;
    const glm::vec4 line = Hex(0xFFFFFF, 0.9f);
    for (int i = 0; i < 6; ++i) {
        // Centres six dashes along each side, at -5/12 to +5/12 of its length. A dash is a ninth
        // of the side and the spacing a sixth: a side of 3.6 has dashes of 0.4 every 0.6, with
        // gaps of 0.2.
        const float f = (static_cast<float>(i) + 0.5f) / 6.0f - 0.5f;
        Prop(s, "Outline", MeshKind::Box, {f * w, 0.02f, d * 0.5f}, {w / 9.0f, 0.02f, t}, line, at);
        Prop(s, "Outline", MeshKind::Box, {f * w, 0.02f, -d * 0.5f}, {w / 9.0f, 0.02f, t}, line, at);
        Prop(s, "Outline", MeshKind::Box, {w * 0.5f, 0.02f, f * d}, {t, 0.02f, d / 9.0f}, line, at);
        Prop(s, "Outline", MeshKind::Box, {-w * 0.5f, 0.02f, f * d}, {t, 0.02f, d / 9.0f}, line, at);
    }
    Prop(s, "Spot", MeshKind::Box, {0, 0.01f, 0}, {w, 0.01f, d}, accent * glm::vec4(1, 1, 1, 0.35f), at);
}

SiteFrame::Pad SiteFrame::BuildPad(glm::vec3 local, glm::vec4 colour, const std::string& icon) const {
    Scene& s = scene();
    Transform* parent = inactiveLook();
    GameObject* pad =
        Prop(s, "BuyPad", MeshKind::Box, local + glm::vec3(0, 0.04f, 0), {1.8f, 0.08f, 1.8f}, colour, parent, 0.4f);
    auto* zone = pad->AddComponent<BoxCollider>();
    zone->SetIsTrigger(true);
    // Measured in the pad's own scale: 20 times its height of 0.08 makes a zone 1.6 high, tall
    // enough to meet a player. The rim below is scaled the same way.
    zone->SetSize({1.0f, 20.0f, 1.0f});
    auto* trigger = pad->AddComponent<BuyTrigger>();
    Prop(s, "PadRim", MeshKind::Box, {0, 0.6f, 0}, {1.1f, 0.4f, 1.1f}, Hex(0xFFFFFF, 0.8f), &pad->transform());
    GameObject* label = s.CreateGameObject("Price", parent);
    label->transform().SetLocalPosition(local + glm::vec3(0, 0.35f, -0.1f));
    auto* text = label->AddComponent<TextMesh>();
    // Two texts share this label. The disabled one is returned in the Pad and becomes the
    // building's tbPrice; the other is the one on show, and PriceTag is given both.
    text->SetEnabled(false);
    auto* tagText = label->AddComponent<TextMesh>();
    tagText->characterSize = 0.5f;
    tagText->color = Hex(0xFFFFFF);
    auto* tag = label->AddComponent<PriceTag>();
    tag->price = text;
    tag->shown = tagText;
    GameObject* iconLabel = s.CreateGameObject("Icon", parent);
    iconLabel->transform().SetLocalPosition(local + glm::vec3(0, 0.95f, 0.2f));
    auto* iconText = iconLabel->AddComponent<TextMesh>();
    iconText->text = icon;
    iconText->characterSize = 0.4f;
    iconText->color = Hex(0xFFF3B0);
    return {trigger, text};
}

// Takes side as -1 or +1, as WallSide returns it. The pad hangs under the active look, so it
// cannot be stepped on while that look is off.
BuyTrigger* SiteFrame::BuildUpgradePad(float side, float z) const {
    GameObject* pad = Prop(scene(), "UpgradePad", MeshKind::Box, {side * 1.95f, 0.03f, z}, {0.9f, 0.06f, 0.9f},
                           Hex(0x90BE6D), activeLook(), 0.4f);
    auto* zone = pad->AddComponent<BoxCollider>();
    zone->SetIsTrigger(true);
    zone->SetSize({1.0f, 25.0f, 1.0f});
    Prop(scene(), "Arrow", MeshKind::Cone, {0, 8.0f, 0}, {0.5f, 6.0f, 0.5f}, Hex(0xFFFFFF), &pad->transform(), 0.5f);
    return pad->AddComponent<BuyTrigger>();
}

void SiteFrame::Finish(Building& b, const SiteLayout& site, const Pad& pad, Resource* payment, int startPrice) const {
    b.priority = site.priority;
    b.SetUpgradeResource(payment);
    b.UpgradeSettings.StartPrice = startPrice;
    b.openBuilding = open;
    b.buyTrigger = pad.trigger;
    // The guide arrow leads to whatever the opening order offers next, until it is bought.
    b.isActivatePlayerArrow = true;
    // Paid notes fly from the pad into the middle of where the building stands.
    GameObject* take = scene().CreateGameObject("TakeResource", &root->transform());
    take->transform().SetLocalPosition({0, 0.8f, 0.6f});
    b.baseTakeResource = &take->transform();
    b.visualModule.inactiveVisual = inactive;
    b.visualModule.activeVisual = active;
    b.visualModule.tbPrice = pad.price;
    GameObject* burst = scene().CreateGameObject("BuyBurst", &open->transform());
    burst->transform().SetLocalPosition({0, 1.0f, 0});
    auto* fx = burst->AddComponent<ParticleEffect>();
    // No steady stream: particles are left to the PlayUpgradePS call made on OnBuyEvent. The
    // effect hangs under Open and not under either look, so changing looks does not switch it off.
    fx->emissionRate = 0;
    fx->startSpeed = 4.0f;
    fx->startSize = 0.3f;
    fx->gravity = glm::vec3(0, -6.0f, 0);
    b.visualModule.upgradePS = fx;
    // The handlers capture the building and not this frame, which is only a bundle of pointers and
    // may be gone by the time of the purchase.
    Building* self = &b;
    b.OnBuy.Subscribe([self] { self->visualModule.DisableStartVisual(); });
    b.OnBuyEvent.Subscribe([self] { self->visualModule.PlayUpgradePS(); });
}
