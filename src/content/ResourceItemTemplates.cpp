/*
 * Builds the carried items of each resource kind and installs them in the resource table. Every
 * item starts from ItemRoot, which makes the shared colliders and body on a switched-off root; the
 * caller then adds the visible parts and switches it on. Most makers return a template, a closure
 * that builds a new item per call, while BonusDollar builds one at once. AttachTo picks a template
 * by the kind's name and wraps it where the item should be convertible to dollars.
 */
#include "content/ResourceItemTemplates.h"
#include "content/Prop.h"
#include "core/CurrencyType.h"
#include "core/ListResources.h"
#include "core/Resource.h"
#include "platform/GameObject.h"
#include "platform/MeshRenderer.h"
#include "platform/ParticleEffect.h"
#include "platform/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "player/BonusResource.h"
#include "player/Resource3D.h"
#include "player/SuperCoinResource3D.h"
#include "world/BuyTrigger.h"

namespace {

// The parts every item shares: a pick-up trigger, a body and a solid box for lying loose.
template <class Item = Resource3D>
Item* ItemRoot(Scene& scene, Transform* parent, const std::string& name, glm::vec3 size, JumpSetting jump) {
    // Returns with the root still off. The caller must add its parts and then activate it, or the
    // item stays invisible and inert.
    GameObject* root = scene.CreateGameObject(name, parent);
    root->tag = "Resource";
    root->SetActive(false);
    auto* trigger = root->AddComponent<BoxCollider>();
    // The pick-up zone is 1.4 times the item, so a note 0.72 long is reached over about 1.01.
    trigger->SetSize(size * 1.4f);
    trigger->SetIsTrigger(true);
    auto* body = root->AddComponent<Rigidbody>();
    body->SetMass(1.0f);
    // Items begin kinematic and with the solid box disabled, so they neither fall nor push while
    // carried. Both are handed to the item below, which needs them to let it lie loose.
    body->SetIsKinematic(true);
    body->SetContinuousCollision(true);
    auto* solid = root->AddComponent<BoxCollider>();
    solid->SetSize(size);
    solid->SetEnabled(false);
    auto* item = root->AddComponent<Item>();
    item->selfTriggerCollider = trigger;
    item->selfRigidbody = body;
    item->physicsColliders.push_back(solid);
    item->jumpSetting = jump;
    return item;
}

}  // namespace

// The match is exact and case-sensitive; an unlisted name gets a neutral grey.
glm::vec4 ResourceItemTemplates::KindColor(const std::string& assetName) {
    if (assetName == "Dollar") return Hex(0x5DBB63);
    if (assetName == "Exchange") return Hex(0xF7931A);
    if (assetName == "Ethereum") return Hex(0x7B7FE0);
    if (assetName == "Dogecoin") return Hex(0xD9B64A);
    if (assetName == "Supercoin") return Hex(0xFF4FA3);
    return Hex(0xC0C0C0);
}

Template ResourceItemTemplates::Dollar() {
    return [](Scene& scene, Transform* parent) -> GameObject* {
        // The root's collider size and the Note mesh use the same dimensions; change them together
        // so that the pick-up zone fits what is seen.
        Resource3D* item = ItemRoot(scene, parent, "Dollar", {0.72f, 0.12f, 0.42f}, JumpSetting(1.2f, 0.35f));
        Transform* t = &item->transform();
        const glm::vec4 green = KindColor("Dollar");
        Prop(scene, "Note", MeshKind::Box, {0, 0.05f, 0}, {0.72f, 0.12f, 0.42f}, green, t, 0.15f);
        // The band is 0.005 taller and 0.01 deeper than the note, just enough to show on its
        // surface instead of sharing its faces.
        Prop(scene, "Band", MeshKind::Box, {0, 0.05f, 0}, {0.16f, 0.125f, 0.43f}, Hex(0xEAF7D9), t, 0.1f);
        Prop(scene, "Seal", MeshKind::Coin, {0.22f, 0.112f, 0}, {0.14f, 0.2f, 0.14f}, Hex(0x2F7D3A), t, 0.2f);
        item->gameObject().SetActive(true);
        return &item->gameObject();
    };
}

// Returns the component itself and not a template, already switched on. The root keeps the
// colliders and body, so moving the Fall child moves the picture and not the pick-up zone.
BonusResource* ResourceItemTemplates::BonusDollar(Scene& scene, Transform* parent) {
    auto* item = ItemRoot<BonusResource>(scene, parent, "BonusDollar", {0.72f, 0.12f, 0.42f}, JumpSetting(1.2f, 0.35f));
    Transform* t = &item->transform();
    // The note itself sits in a child that falls from the sky when the rain starts.
    GameObject* fall = scene.CreateGameObject("Fall", t);
    Prop(scene, "Note", MeshKind::Box, {0, 0.05f, 0}, {0.72f, 0.12f, 0.42f}, KindColor("Dollar"), &fall->transform(),
         0.15f);
    Prop(scene, "Band", MeshKind::Box, {0, 0.05f, 0}, {0.16f, 0.125f, 0.43f}, Hex(0xEAF7D9), &fall->transform(), 0.1f);
    item->gameObject().SetActive(true);
    return item;
}

Template ResourceItemTemplates::Coin(const std::string& name, glm::vec4 color) {
    // Name and colour are captured by value, since the template outlives the arguments.
    return [name, color](Scene& scene, Transform* parent) -> GameObject* {
        Resource3D* item = ItemRoot(scene, parent, name, {0.6f, 0.14f, 0.6f}, JumpSetting(1.4f, 0.35f));
        Transform* t = &item->transform();
        Prop(scene, "Coin", MeshKind::Coin, {0, 0.06f, 0}, {0.6f, 1.0f, 0.6f}, color, t, 0.75f);
        // A darker inner face reads as a minted rim from above.
        const glm::vec4 inner(color.x * 0.78f, color.y * 0.78f, color.z * 0.78f, 1.0f);
        // Slightly higher and thicker than the coin, so the inner face stands proud of it and is
        // not hidden inside.
        Prop(scene, "Face", MeshKind::Coin, {0, 0.063f, 0}, {0.42f, 1.06f, 0.42f}, inner, t, 0.6f);
        item->gameObject().SetActive(true);
        return &item->gameObject();
    };
}

Template ResourceItemTemplates::SuperCoin() {
    return [](Scene& scene, Transform* parent) -> GameObject* {
        auto* item =
            ItemRoot<SuperCoinResource3D>(scene, parent, "Supercoin", {1.1f, 0.26f, 1.1f}, JumpSetting(1.8f, 0.45f));
        Transform* t = &item->transform();
        // Standing on the coin fills the head bar, then the reward panel opens.
        GameObject* pad = scene.CreateGameObject("Pad", t);
        // The pad has its own trigger on a child object, apart from the item's pick-up trigger on
        // the root, so the two can be told apart.
        auto* padZone = pad->AddComponent<BoxCollider>();
        padZone->SetIsTrigger(true);
        padZone->SetSize({1.4f, 2.0f, 1.4f});
        item->Trigger = pad->AddComponent<BuyTrigger>();
        const glm::vec4 pink = KindColor("Supercoin");
        GameObject* coin = Prop(scene, "Coin", MeshKind::Coin, {0, 0.12f, 0}, {1.1f, 2.4f, 1.1f}, pink, t, 0.95f);
        coin->GetComponent<MeshRenderer>()->material()->emission = glm::vec3(0.35f, 0.1f, 0.22f);
        // Set 0.03 higher and a little thicker than the coin so that it shows on top, like the
        // inner face of the ordinary coins.
        GameObject* star =
            Prop(scene, "Star", MeshKind::Coin, {0, 0.15f, 0}, {0.6f, 2.5f, 0.6f}, Hex(0xFFE36E), t, 0.95f);
        star->GetComponent<MeshRenderer>()->material()->emission = glm::vec3(0.5f, 0.42f, 0.1f);
        GameObject* shine = scene.CreateGameObject("Shine", t);
        shine->transform().SetLocalPosition({0, 0.3f, 0});
        auto* fx = shine->AddComponent<ParticleEffect>();
        fx->loop = true;
        fx->playOnAwake = true;
        fx->emissionRate = 10;
        fx->startSpeed = 0.8f;
        fx->startSize = 0.18f;
        fx->startColor = {1.0f, 0.95f, 0.6f, 1.0f};
        // Alpha ends at 0, so the sparkles fade out instead of vanishing.
        fx->endColor = {1.0f, 0.6f, 0.9f, 0.0f};
        item->gameObject().SetActive(true);
        return &item->gameObject();
    };
}

// Any other name becomes a coin, so a new kind works without a change here and shows up grey until
// KindColor knows it.
Template ResourceItemTemplates::ForKind(const std::string& assetName) {
    if (assetName == "Dollar") return Dollar();
    if (assetName == "Supercoin") return SuperCoin();
    return Coin(assetName, KindColor(assetName));
}

// Edits the resources in place. An icon is tinted only while it is still plain white, so a colour
// set elsewhere survives. A second call keeps the templates but wraps them once more, which sets
// the same ConvertResource again.
void ResourceItemTemplates::AttachTo(ListResources& table) {
    for (ResourceCount& row : table.resourcesCount)
        if (row.resource) {
            // A template already on the resource wins over the built-in one.
            if (!row.resource->resource3D) row.resource->resource3D = ForKind(row.resource->name);
            // Crypto coins turn into dollars when picked up during an auto-exchange.
            if (Resource* dollar = table.GetResource(CurrencyType::Dollar);
                dollar && row.resource != dollar && row.resource->name != "Supercoin") {
                // The current template is copied out first, because the wrapper replaces it in the
                // same field. Calling through the field from inside the wrapper would call itself
                // without end.
                Template made = row.resource->resource3D;
                row.resource->resource3D = [made, dollar](Scene& scene, Transform* parent) -> GameObject* {
                    // The inner template has already switched the item on when it returns, so
                    // ConvertResource is not yet set during the item's activation.
                    GameObject* go = made(scene, parent);
                    if (Resource3D* item = go ? go->GetComponent<Resource3D>() : nullptr)
                        item->ConvertResource = dollar;
                    return go;
                };
            }
            // Counters draw the kind's icon in the kind's colour.
            if (row.resource->icon.tint == glm::vec4(1.0f)) row.resource->icon.tint = KindColor(row.resource->name);
        }
}
