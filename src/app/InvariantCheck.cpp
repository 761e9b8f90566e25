/*
 * Walks the live scene and turns each broken rule into one line of text stamped with the game
 * time. Most checks compare values as they stand at the moment of the call, so they need no
 * history. The worker check is different: it compares each hired worker with the track kept from
 * earlier calls, so it finds a stuck worker only when the same object is asked repeatedly with
 * growing seconds. The memory reading is separate and shares no state with the checks.
 */
#include "app/InvariantCheck.h"
#include <fmt/format.h>
#include <fstream>
#include "core/ConditionalPerformer.h"
#include "core/DebugScreensHelper.h"
#include "core/Resource.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "player/JointStackColumn.h"
#include "player/MultiColumnJointStack.h"
#include "player/PlayerController.h"
#include "production/Storage.h"
#include "screens/PanelBase.h"
#include "workers/Slave.h"
#include "workers/SlaveBehaviorInstruction.h"
#include "workers/SlaveHouse.h"
#include "world/Building.h"

namespace {

// Adds up every entry of the kind, so a list naming a kind twice still gives its full amount, and
// a kind not listed counts as 0. Kinds are compared by address, not by name.
long long CountOf(const std::vector<ResourceCount>& list, const Resource* kind) {
    long long n = 0;
    for (const ResourceCount& c : list)
        if (c.resource == kind) n += c.count;
    return n;
}

}  // namespace

long long InvariantCheck::ResidentKilobytes() {
    // Linux lists one "Key: value" pair per line here. On a system without this file the stream
    // fails to open, the loop never runs and the result is 0.
    std::ifstream in("/proc/self/status");
    std::string key;
    while (in >> key) {
        if (key == "VmRSS:") {
            long long kb = 0;
            in >> kb;
            return kb;
        }
        // Drops the rest of the line so that the next word read is again a key and not part of a
        // value.
        in.ignore(1 << 12, '\n');
    }
    return 0;
}

std::vector<std::string> InvariantCheck::Check(Scene& scene, double seconds) {
    std::vector<std::string> problems;
    const std::string at = fmt::format("at {:.0f} s: ", seconds);

    // The wallet: each column of the carried stack holds what the wallet counts of its kinds,
    // give or take what is still flying onto it.
    if (PlayerController* p = scene.FindObjectOfType<PlayerController>(true)) {
        const std::vector<ResourceCount> wallet = p->ResourceCounts();
        const std::vector<ResourceCount> settled = p->SettledResourceCounts();
        for (const ResourceCount& c : wallet)
            if (c.count < 0) problems.push_back(at + fmt::format("the wallet holds {} {}", c.count, c.resource->name));
        for (const ResourceCount& c : settled)
            if (c.count < 0)
                problems.push_back(at + fmt::format("the wallet with its flights holds {} {}", c.count,
                                                    c.resource ? c.resource->name : "?"));
        // The settled amounts minus the wallet's give what is in flight. With 10 in the wallet and
        // 13 settled, 3 are flying and the column may carry 7 to 13 items. A settled amount below
        // the wallet's makes the flight negative, which is reported whatever the column carries.
        if (const MultiColumnJointStack* stack = p->stackModule.Get())
            for (const JointStackColumn* column : stack->Columns) {
                if (!column) continue;
                long long held = 0, flying = 0;
                std::string kinds;
                // A column can take several kinds, so their amounts are summed before the
                // comparison; the column's item count does not tell them apart.
                for (const Resource* kind : column->TargetResources()) {
                    const long long w = CountOf(wallet, kind);
                    held += w;
                    flying += CountOf(settled, kind) - w;
                    kinds += (kinds.empty() ? "" : "/") + (kind ? kind->name : std::string("?"));
                }
                const long long items = column->ItemsCount();
                if (flying < 0 || items < held - flying || items > held + flying)
                    problems.push_back(at + fmt::format("the stack of {} carries {} items, the wallet counts {} "
                                                        "and {} on their way",
                                                        kinds, items, held, flying));
            }
    }

    // Storages keep to their capacity and hold no negative amount.
    for (const Storage* s : scene.FindObjectsOfType<Storage>(true)) {
        if (!s) continue;
        if (s->StoredCount() < 0 || s->StoredCount() > s->StorageCapacity())
            problems.push_back(at + fmt::format("the storage {} holds {} of {}", s->gameObject().Path(),
                                                s->StoredCount(), s->StorageCapacity()));
        // Looks at each kind on its own, since a negative amount of one kind could hide behind a
        // positive one of another in the total.
        for (const ResourceCount& c : s->ResourceCounts())
            if (c.count < 0)
                problems.push_back(at + fmt::format("the storage {} holds {}", s->gameObject().Path(), c.count));
    }
    for (const Building* b : scene.FindObjectsOfType<Building>(true))
        if (b && b->CurrentPrice() < 0)
            problems.push_back(at + fmt::format("{} costs {}", b->gameObject().Path(), b->CurrentPrice()));

    // Workers: one in a walking state that has neither moved nor delivered for a minute is stuck.
    for (const SlaveHouse* house : scene.FindObjectsOfType<SlaveHouse>(true)) {
        if (!house) continue;
        for (const Slave* s : house->slaves) {
            if (!s || !s->IsHired()) continue;
            const SlaveBehaviorInstruction* b = s->slaveBehaviorInstruction.get();
            const std::string state = b ? SlaveBehaviorStateName(b->State()) : "idle";
            const int delivered = b ? b->Delivered() : 0;
            const glm::vec3 pos = s->transform().position();
            // The first sight of a worker creates an empty track. Its blank state differs from a
            // name such as "idle", so the branch below fills it in and starts the clock.
            BotTrack& t = _bots[s];
            // The distance is taken from the last recorded position, not from the previous call,
            // so slow steps add up: at 0.05 a call the fifth call passes 0.2 and restarts the
            // clock. A new state or delivery restarts it too, even for a worker on the same spot.
            if (glm::length(pos - t.position) > 0.2f || state != t.state || delivered != t.delivered) {
                t = {pos, state, delivered, seconds};
                continue;
            }
            // Only these states expect progress; a worker in another one may stand as long as it
            // likes.
            const bool walking = state == "searching" || state == "walkingToStorage" || state == "deciding";
            // The clock is not restarted by a report. A worker recorded at 100 s is first reported
            // after 160 s and again on each later call until it moves, changes state or delivers.
            if (walking && seconds - t.since > kStuckSeconds)
                problems.push_back(at + fmt::format("the worker {} has stood {:.0f} s '{}' at ({:.1f}, {:.1f})",
                                                    s->gameObject().Path(), seconds - t.since, state, pos.x, pos.z));
        }
    }

    // Gates: every blocker is alive, and a screen that blocks is on show (or closing).
    std::vector<const PanelBase*> panels;
    for (const PanelBase* p : scene.FindObjectsOfType<PanelBase>(true)) panels.push_back(p);
    for (const ConditionalPerformer* gate : DebugScreensHelper::conditionObject()) {
        if (!gate) continue;
        for (const std::string& name : gate->ConditionsNames()) {
            // This name is taken as the mark of a blocker that no longer exists, so there is no
            // panel to look up for it.
            if (name == "null") {
                problems.push_back(at + fmt::format("the gate '{}' waits on something destroyed", gate->Debug));
                continue;
            }
            // Gates give only names, so panels are matched by their text. A blocker that matches
            // no panel is passed over here, as it need not be a screen.
            for (const PanelBase* p : panels)
                if (p->ToString() == name && !p->IsShown() && !p->IsClosing())
                    problems.push_back(at + fmt::format("the gate '{}' waits on the hidden {}", gate->Debug, name));
        }
    }
    return problems;
}
