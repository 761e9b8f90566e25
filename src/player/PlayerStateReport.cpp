/*
 * Builds a JSON snapshot of the player from both wallets, the stack columns, the trigger module
 * and the save record. An absent stack is reported as an empty list with total 0, and an absent
 * trigger module as not being in a storage.
 */
#include "player/PlayerStateReport.h"
#include "core/Resource.h"
#include "platform/Transform.h"
#include "player/JointStackColumn.h"
#include "player/MultiColumnJointStack.h"
#include "player/PlayerController.h"
#include "player/StackCounter.h"
#include "player/TriggerModule.h"

namespace {

// Entries without a kind are skipped. Amounts are keyed by the kind's name, so a second entry with
// the same name replaces the first: 5 and then 3 is reported as 3.
nlohmann::json Wallet(const std::vector<ResourceCount>& counts) {
    // Set to an object explicitly, because a default json value would print an empty wallet as
    // null.
    nlohmann::json out = nlohmann::json::object();
    for (const ResourceCount& c : counts)
        if (c.resource) out[c.resource->name] = c.count;
    return out;
}

}  // namespace

nlohmann::json PlayerStateReport::ToJson(PlayerController& player) {
    nlohmann::json out;
    out["wallet"] = Wallet(player.moneyModule.ResourcesCount());
    out["cashRainWallet"] = Wallet(player.cashRainMoneyModule.ResourcesCount());
    nlohmann::json columns = nlohmann::json::array();
    int total = 0;
    if (MultiColumnJointStack* stack = player.stackModule.Get())
        for (JointStackColumn* column : stack->Columns) {
            nlohmann::json c;
            nlohmann::json kinds = nlohmann::json::array();
            for (Resource* r : column->TargetResources())
                if (r) kinds.push_back(r->name);
            c["kinds"] = kinds;
            c["count"] = column->ItemsCount();
            c["shown"] = column->VisibleItemsCount();
            c["capacity"] = column->capacity;
            c["counter"] = column->stackCounter ? column->stackCounter->text() : "";
            total += column->ItemsCount();
            columns.push_back(c);
        }
    out["stack"] = columns;
    out["stackTotal"] = total;
    const glm::vec3 p = player.transform().position();
    out["position"] = {p.x, p.y, p.z};
    out["moving"] = player.IsMove();
    out["inStorage"] = player.triggerModule && player.triggerModule->IsInStorage();
    out["collectedMoney"] = player.TotalCollectedMoneyCount;
    // Room 0 also stands for a player without a record.
    out["room"] = player.Data ? player.Data->lastChunkIndex : 0;
    return out;
}
