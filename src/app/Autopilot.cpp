/*
 * Plays the game in a player's place, through the joystick and the buttons on screen. On each
 * frame Frame lets HandlePanels answer whatever panel is open; when none needs attention, Decide
 * picks a task if there is none and RunTask walks to its target and stands there until the result
 * shows or patience runs out. Then the host steps the game and the frame's length is added to
 * _seconds, the clock that the timeouts, tap gaps and cooldowns are measured against. A target
 * given up on goes into _cooldowns with an end time, so that Decide picks something else
 * meanwhile.
 */
#include "app/Autopilot.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include "app/GameScenarioHost.h"
#include "bootstrap/GameController.h"
#include "core/Resource.h"
#include "player/BonusResource.h"
#include "events/CashRainController.h"
#include "events/CashRainMoney.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/input/FixedJoystick.h"
#include "platform/navigation/NavMesh.h"
#include "platform/ui/Button.h"
#include "player/DecorationWindow.h"
#include "player/PlayerController.h"
#include "production/Farm.h"
#include "production/Storage.h"
#include "production/UpgradeButton.h"
#include "production/UpgradeScreen.h"
#include "screens/MoneyRewardPanel.h"
#include "screens/PanelBase.h"
#include "services/AdsService.h"
#include "services/Umbrella.h"
#include "upgrades/IUpgradable.h"
#include "world/Bank.h"
#include "world/Building.h"
#include "world/PersonalUpgrade.h"
#include "workers/SlaveHouse.h"

namespace {

// Within this distance on the floor the player stands on what it walked to.
constexpr float kArrive = 0.5f;
// A walk that takes longer than this is given up (something stands in the way).
constexpr double kWalkTimeout = 45.0;
// Seconds between two taps: a player's thumb is not faster.
constexpr double kTapGap = 0.35;

// Drops the height, so distances and headings are taken on the floor and a target's pivot above or
// below the player does not matter.
glm::vec2 Flat(const glm::vec3& v) { return {v.x, v.z}; }

// The dollar is known by its name; Crypto counts whatever this rejects, so a renamed dollar would
// be carried to the bank as crypto.
bool IsDollar(const Resource* r) { return r && r->name == "Dollar"; }

// A panel that is closing counts as gone already, so it is neither tapped again nor holds up the
// tasks.
bool Shown(const PanelBase* p) { return p && p->IsShown() && !p->IsClosing() && p->gameObject().activeInHierarchy(); }

}  // namespace

const char* AutopilotActivityName(AutopilotActivity a) {
    switch (a) {
        case AutopilotActivity::Walking: return "walking";
        case AutopilotActivity::Paying: return "paying";
        case AutopilotActivity::Exchanging: return "exchanging";
        case AutopilotActivity::Collecting: return "collecting";
        case AutopilotActivity::Upgrading: return "upgrading";
        case AutopilotActivity::Watching: return "watching";
        case AutopilotActivity::Idle: return "idle";
    }
    return "idle";
}

// UpgradeAllowed compares only against "builder", so a name added here behaves like "greedy" until
// it is handled there.
const std::vector<std::string>& Autopilot::PolicyNames() {
    static const std::vector<std::string> names{"greedy", "builder"};
    return names;
}

bool Autopilot::IsPolicy(const std::string& name) {
    const auto& n = PolicyNames();
    return std::find(n.begin(), n.end(), name) != n.end();
}

// The seed is read from _options because the parameter has been moved from by then; _options must
// therefore stay declared before _random in the class.
Autopilot::Autopilot(GameScenarioHost& host, AutopilotOptions options)
    : _host(host), _options(std::move(options)), _random(_options.seed) {}

// The search is repeated on each call until it finds a player, then the kept reference answers;
// callers must still expect null.
PlayerController* Autopilot::player() {
    if (!_player) _player = _host.scene().FindObjectOfType<PlayerController>(true);
    return _player.Get();
}

GameController* Autopilot::game() { return _host.game(); }

long long Autopilot::Dollars() {
    PlayerController* p = player();
    if (!p) return 0;
    long long n = 0;
    for (const ResourceCount& c : p->ResourceCounts())
        if (IsDollar(c.resource)) n += c.count;
    return n;
}

// Adds all kinds other than the dollar together. Decide and RunTask only need to know whether
// something is carried and whether the amount moves.
long long Autopilot::Crypto() {
    PlayerController* p = player();
    if (!p) return 0;
    long long n = 0;
    for (const ResourceCount& c : p->ResourceCounts())
        if (c.resource && !IsDollar(c.resource)) n += c.count;
    return n;
}

// Null entries are left out, so callers use the pointers without checking them.
std::vector<Building*> Autopilot::Buildings() {
    std::vector<Building*> out;
    if (GameController* g = game())
        for (Building* b : g->allBuildings)
            if (b) out.push_back(b);
    return out;
}

// Only bought farms and slave houses that have a storage count; other kinds of building add
// nothing.
std::vector<Storage*> Autopilot::Storages() {
    std::vector<Storage*> out;
    for (Building* b : Buildings()) {
        if (!b->IsActive()) continue;
        if (auto* farm = dynamic_cast<Farm*>(b)) {
            if (farm->_storage) out.push_back(farm->_storage);
        } else if (auto* house = dynamic_cast<SlaveHouse*>(b)) {
            if (house->SlaveStorage()) out.push_back(house->SlaveStorage());
        }
    }
    return out;
}

// Returns the first active object of that name, the root itself included, or null. Children are
// taken from the back of the list, so of two siblings with the same name the later one is found.
GameObject* Autopilot::Child(GameObject& root, const std::string& name) {
    // Depth-first, active objects only: what a player can see and stand on.
    std::vector<Transform*> todo{&root.transform()};
    while (!todo.empty()) {
        Transform* t = todo.back();
        todo.pop_back();
        if (t->gameObject().name == name && t->gameObject().activeInHierarchy()) return &t->gameObject();
        for (Transform* c : t->children()) todo.push_back(c);
    }
    return nullptr;
}

// A share of 1 or more takes each ad and 0 or less takes none, both without drawing a number. In
// between one is drawn: at 0.25 a draw of 0.2 takes the ad and 0.3 declines it. The answer is left
// with the host before the caller taps, so it is in place when the ad starts.
bool Autopilot::TakeAd() {
    std::uniform_real_distribution<double> u(0.0, 1.0);
    const bool take = _options.adShare >= 1.0 || (_options.adShare > 0.0 && u(_random) < _options.adShare);
    if (take) {
        // The player watches it to its end.
        _host.SetNextAdAnswer(ScenarioAdAnswer::Finished);
        ++_adsWatched;
    } else {
        ++_adsDeclined;
    }
    return take;
}

// Weighs a price against the cheapest building that is open but not bought. With 900 dollars and a
// building at 800, an upgrade at 200 leaves 700: the builder refuses, the greedy player accepts
// since 200 * 4 is not above 800. At 250 both refuse. With no building left to save for, whatever
// can be paid is allowed.
bool Autopilot::UpgradeAllowed(long long price, long long dollars) {
    if (price < 0 || price > dollars) return false;
    long long next = -1;
    for (Building* b : Buildings())
        if (b->IsOpen() && !b->IsActive() && (next < 0 || b->CurrentPrice() < next)) next = b->CurrentPrice();
    if (next < 0) return true;
    // The builder keeps what the next building costs.
    if (_options.policy == "builder") return dollars - price >= next;
    // The greedy player saves for the next building too, but takes an upgrade that is cheap
    // beside it: it pays off before the building could be paid.
    return dollars - price >= next || price * 4 <= next;
}

// Returns -1 when nothing here can be bought with dollars, which Decide takes as "skip this
// building". The personal upgrade has its entries on the player, not on the building.
long long Autopilot::CheapestUpgrade(Building& b) {
    std::vector<IUpgradable*> list;
    if (dynamic_cast<PersonalUpgrade*>(&b)) {
        if (PlayerController* p = player()) list = p->Upgradables();
    } else {
        if (!b.GetUpgradeScreen()) return -1;
        list = b.UpgradableComponents();
    }
    long long best = -1;
    for (IUpgradable* u : list) {
        if (!u || u->ReachedMaxLevel() || u->IsNotAbleToBuy() || !IsDollar(u->UpgradeResource())) continue;
        const long long price = u->CurrentPrice();
        if (best < 0 || price < best) best = price;
    }
    return best;
}

// Takes a direction on the floor of any length and pushes the stick fully that way. A length near
// zero lets go instead, as it could not be normalised.
void Autopilot::Steer(glm::vec2 w) {
    FixedJoystick* j = _host.joystick();
    if (!j) return;
    const float len = glm::length(w);
    if (len < 1e-5f) return Release();
    // At a heading of 90 degrees the world direction (1, 0) becomes (0, 1), the stick straight up.
    w /= len;
    // The joystick's up walks along the camera's heading: turn the world direction back by it.
    const float h = glm::radians(_host.CameraHeading());
    j->InjectDirection({w.x * std::cos(h) - w.y * std::sin(h), w.x * std::sin(h) + w.y * std::cos(h)});
    _stickHeld = true;
}

// Sends a release only if Steer pushed the stick before, so it can be called on each frame without
// effect.
void Autopilot::Release() {
    if (!_stickHeld) return;
    if (FixedJoystick* j = _host.joystick()) j->InjectRelease();
    _stickHeld = false;
}

// False means nothing was pressed: no button, too soon after the last tap, or the button refused.
// A refused press starts the gap as well.
bool Autopilot::Tap(Button* b) {
    if (!b || _seconds < _nextTapAt) return false;
    _nextTapAt = _seconds + kTapGap;
    return b->Press();
}

// Call it on each frame until it returns true; it steers for the current frame only. False also
// covers a player without a position.
bool Autopilot::WalkTowards(const glm::vec3& goal, float arrive) {
    const auto at = _host.PlayerPosition();
    if (!at) return false;
    const glm::vec2 here = Flat(*at);
    if (glm::length(Flat(goal) - here) <= arrive) {
        Release();
        return true;
    }
    _activity = AutopilotActivity::Walking;
    // Stuck against something: a short push sideways, as a player would wiggle free.
    if (_seconds < _unstickUntil) {
        Steer(_unstickDirection);
        return false;
    }
    // Progress is a move of more than 0.3 from the last noted spot. Without one for 1.5 seconds, a
    // random direction is held for 0.6 seconds.
    if (glm::length(here - Flat(_lastPosition)) > 0.3f) {
        _lastPosition = *at;
        _progressAt = _seconds;
    } else if (_seconds - _progressAt > 1.5) {
        std::uniform_real_distribution<float> angle(0.0f, 6.2831853f);
        const float a = angle(_random);
        _unstickDirection = {std::cos(a), std::sin(a)};
        _unstickUntil = _seconds + 0.6;
        _progressAt = _seconds;
        // Far enough in the past that the two-second test passes at once, even at time 0, so the
        // way is planned anew after the push.
        _pathAt = -100;
        Steer(_unstickDirection);
        return false;
    }
    // The way along the navigation mesh, planned again now and then and whenever the goal moves.
    if (_seconds - _pathAt > 2.0 || glm::length(goal - _pathGoal) > 0.3f) {
        _corners.clear();
        if (NavMesh* nav = NavMesh::Of(_host.scene())) nav->CalculatePath(*at, goal, _corners);
        _pathGoal = goal;
        _pathAt = _seconds;
    }
    while (!_corners.empty() && glm::length(Flat(_corners.front()) - here) < 0.35f) _corners.erase(_corners.begin());
    // Corners closer than 0.35 have just been dropped. With none left, or no path found, the stick
    // points straight at the goal.
    const glm::vec2 next = _corners.empty() ? Flat(goal) : Flat(_corners.front());
    Steer(next - here);
    return false;
}

// Ends the task; the empty one makes Frame call Decide again. With a cooldown of 0 the same target
// may be chosen right away.
void Autopilot::Finish(double cooldownSeconds) {
    if (cooldownSeconds > 0 && _task.target) _cooldowns.emplace_back(_task.target, _seconds + cooldownSeconds);
    _task = Task{};
    _corners.clear();
    _pathAt = -100;
    Release();
}

bool Autopilot::HandleUpgradeScreen(UpgradeScreen& screen) {
    _activity = AutopilotActivity::Upgrading;
    // The money offer first: its reward may pay for an entry.
    if (MoneyRewardPanel* money = screen._moneyRewardPanel.Get(); Shown(money) && _answered.Get() != money) {
        // Marked so that the next frames go on to buying while the offer is still showing. A
        // declined offer is not tapped at all.
        _answered = money;
        if (TakeAd())
            if (GameObject* apply = Child(money->gameObject(), "Apply")) Tap(apply->GetComponent<Button>());
        return true;
    }
    if (BuyOnScreen(screen)) return true;
    // Reached only when no entry passes the policy, so the screen stays open for one purchase
    // after another.
    if (GameObject* close = Child(screen.gameObject(), "Close")) Tap(close->GetComponent<Button>());
    return true;
}

// Taps the cheapest entry the policy allows; false when there is none.
bool Autopilot::BuyOnScreen(UpgradeScreen& screen) {
    const long long dollars = Dollars();
    UpgradeButton* best = nullptr;
    long long bestPrice = 0;
    for (const Ref<UpgradeButton>& ref : screen.upgradeButtons) {
        UpgradeButton* b = ref.Get();
        if (!b || !b->CanClick() || !b->gameObject().activeInHierarchy()) continue;
        const IUpgradable* u = b->UpgradableObject();
        if (!u || u->ReachedMaxLevel()) continue;
        // A free entry counts as 0, so it comes before the paid ones, and the greedy policy lets
        // it through.
        const long long price = u->FreeUpgradeIsAvaible() ? 0 : u->CurrentPrice();
        if (!UpgradeAllowed(price, dollars)) continue;
        if (!best || price < bestPrice) {
            best = b;
            bestPrice = price;
        }
    }
    if (best) {
        // Only a press that went through is counted. True is returned even while the tap gap runs,
        // or the caller would close the screen with an entry still to buy.
        if (Tap(best->gameObject().GetComponent<Button>())) ++_upgradesBought;
        return true;
    }
    return false;
}

// Returns true when the panels take the whole frame, and Frame then runs no task. It returns early
// on an ad, an upgrade screen, the gender choice or the decoration window; other offers are gone
// through in turn.
bool Autopilot::HandlePanels() {
    Scene& scene = _host.scene();
    if (Umbrella::Ads().Playing()) {
        Release();
        _activity = AutopilotActivity::Watching;
        return true;
    }
    bool busy = false;
    // The screens are built with the world; looked up again now and then for any made later.
    if (_seconds >= _panelsAt) {
        _panels.clear();
        for (PanelBase* p : scene.FindObjectsOfType<PanelBase>(true)) _panels.emplace_back(p);
        _panelsAt = _seconds + 10.0;
    }
    for (const Ref<PanelBase>& ref : _panels) {
        PanelBase* panel = ref.Get();
        if (!Shown(panel)) continue;
        const std::string& name = panel->gameObject().name;
        // The decoration window's pages are handled with the window.
        if (const Transform* up = panel->transform().parent())
            if (up->gameObject().GetComponentInParent<DecorationWindow>()) continue;
        if (auto* screen = dynamic_cast<UpgradeScreen*>(panel)) {
            Release();
            HandleUpgradeScreen(*screen);
            return true;
        }
        // Left to HandleUpgradeScreen, which answers it together with its screen.
        if (dynamic_cast<MoneyRewardPanel*>(panel)) continue;
        if (name == "SelectGenderScreen") {
            Release();
            _activity = AutopilotActivity::Idle;
            // A look, a moment for it to step forward, then play.
            if (_lookStep == 0) {
                if (GameObject* look = Child(panel->gameObject(), "Look0"))
                    if (Tap(look->GetComponent<Button>())) {
                        _lookStep = 1;
                        // Replaces the usual gap set by Tap with a full second before "Select" may
                        // be pressed.
                        _nextTapAt = _seconds + 1.0;
                    }
            } else if (GameObject* select = Child(panel->gameObject(), "Select")) {
                Tap(select->GetComponent<Button>());
            }
            return true;
        }
        if (auto* window = dynamic_cast<DecorationWindow*>(panel)) {
            Release();
            _activity = AutopilotActivity::Upgrading;
            // The player's own upgrades, then away: the looks are only for the eye.
            UpgradeScreen* page = window->playerCharacteristicsPage.Get();
            // Changing the page takes a tap of its own; buying starts on a later frame, once the
            // page is the current one.
            if (page && window->CurrentPage() != page) {
                if (GameObject* tab = Child(panel->gameObject(), "Upgrades")) Tap(tab->GetComponent<Button>());
                return true;
            }
            if (page && BuyOnScreen(*page)) return true;
            // Searches the children one by one in their order, where a single search from the
            // panel would begin with the last. The first active "Close" gets the tap.
            for (Transform* c : panel->gameObject().transform().children())
                if (GameObject* close = Child(c->gameObject(), "Close")) {
                    Tap(close->GetComponent<Button>());
                    break;
                }
            return true;
        }
        // An offer: a video for a reward, or (the first cash rain) a free one.
        GameObject* apply = Child(panel->gameObject(), "Apply");
        GameObject* deny = Child(panel->gameObject(), "Deny");
        if (!deny) deny = Child(panel->gameObject(), "Close");
        // This one leaves busy false, so the tasks go on while it shows.
        const bool sidePanel = name == "AutoConvertScreen";
        if (!sidePanel) {
            Release();
            busy = true;
            _activity = AutopilotActivity::Idle;
        }
        // An answered panel still holds up the tasks until it is gone, as busy is already set.
        // Waiting out the tap gap here also keeps TakeAd from deciding again on each frame of the
        // wait.
        if (_answered.Get() == panel || _seconds < _nextTapAt) continue;
        bool free = false;
        if (name == "StartCashRainScreen")
            if (GameController* g = game())
                if (CashRainController* rain = g->cashRainController.Get()) free = !rain->OfferIsPlayReward();
        // A free offer does not ask TakeAd, so it touches neither ad counter. Without an "Apply"
        // button the offer is denied.
        if (apply && (free || TakeAd())) {
            if (Tap(apply->GetComponent<Button>())) _answered = panel;
        } else if (deny) {
            if (Tap(deny->GetComponent<Button>())) _answered = panel;
        } else {
            // Nothing to answer with: it goes away by itself.
            _answered = panel;
        }
    }
    // Forgetting a closed panel lets it be answered when it shows again. The money offer keeps its
    // mark until another panel takes it.
    if (PanelBase* last = _answered.Get(); last && !Shown(last) && !dynamic_cast<MoneyRewardPanel*>(last))
        _answered = nullptr;
    return busy;
}

// Goes through the choices in order of worth and returns at the first that fits: rain, building,
// upgrade, storage, bank, waiting. Each task gets its target here, which RunTask walks to.
void Autopilot::Decide() {
    _task = Task{};
    _task.startedAt = _seconds;
    // Drops cooldowns that have run out and those whose target no longer exists.
    _cooldowns.erase(std::remove_if(_cooldowns.begin(), _cooldowns.end(),
                                    [this](const auto& c) { return !c.first || c.second <= _seconds; }),
                     _cooldowns.end());
    auto cooling = [this](GameObject* go) {
        for (const auto& c : _cooldowns)
            if (c.first.Get() == go) return true;
        return false;
    };
    const auto at = _host.PlayerPosition();
    const glm::vec2 here = at ? Flat(*at) : glm::vec2(0);
    // Straight across the floor, not along the navigation path.
    auto distance = [&](GameObject* go) { return glm::length(Flat(go->transform().position()) - here); };

    // The cash rain: pick up the notes lying around, nearest first.
    if (GameController* g = game())
        if (CashRainController* rain = g->cashRainController.Get();
            rain && rain->CurrentState() == CashRainController::State::Raining) {
            GameObject* nearest = nullptr;
            for (const Ref<CashRainMoney>& group : rain->cashRainMoney) {
                if (!group || !group->gameObject().activeInHierarchy()) continue;
                for (const Ref<BonusResource>& item : group->resources)
                    if (item && item->gameObject().activeInHierarchy() && !cooling(&item->gameObject()) &&
                        (!nearest || distance(&item->gameObject()) < distance(nearest)))
                        nearest = &item->gameObject();
            }
            if (nearest) {
                _task.kind = TaskKind::Rain;
                _task.target = nearest;
                return;
            }
        }

    const long long dollars = Dollars();
    // The cheapest building it can pay.
    Building* buy = nullptr;
    for (Building* b : Buildings()) {
        if (!b->IsOpen() || b->IsActive() || b->CurrentPrice() > dollars) continue;
        GameObject* pad = Child(b->gameObject(), "BuyPad");
        if (!pad || cooling(pad)) continue;
        // On equal prices the first in the list stays.
        if (!buy || b->CurrentPrice() < buy->CurrentPrice()) buy = b;
    }
    if (buy) {
        _task.kind = TaskKind::Buy;
        _task.building = buy;
        _task.target = Child(buy->gameObject(), "BuyPad");
        return;
    }
    // The cheapest upgrade worth buying.
    Building* upgrade = nullptr;
    long long upgradePrice = 0;
    for (Building* b : Buildings()) {
        if (!b->IsActive()) continue;
        const long long price = CheapestUpgrade(*b);
        // Testing the cheapest entry is enough: if the policy refuses it, it refuses dearer ones
        // too.
        if (price < 0 || !UpgradeAllowed(price, dollars)) continue;
        GameObject* pad = dynamic_cast<PersonalUpgrade*>(b) ? Child(b->gameObject(), "StationZone")
                                                            : Child(b->gameObject(), "UpgradePad");
        if (!pad || cooling(pad)) continue;
        if (!upgrade || price < upgradePrice) {
            upgrade = b;
            upgradePrice = price;
        }
    }
    if (upgrade) {
        _task.kind = TaskKind::Upgrade;
        _task.building = upgrade;
        _task.target = dynamic_cast<PersonalUpgrade*>(upgrade) ? Child(upgrade->gameObject(), "StationZone")
                                                               : Child(upgrade->gameObject(), "UpgradePad");
        return;
    }
    // A round of the storages, fullest per step first, then the bank.
    Storage* fullest = nullptr;
    double bestScore = 0;
    for (Storage* s : Storages()) {
        if (s->StoredCount() <= 0 || cooling(&s->gameObject())) continue;
        if (std::find_if(_visited.begin(), _visited.end(), [s](const Ref<Storage>& v) { return v.Get() == s; }) !=
            _visited.end())
            continue;
        // Ten pieces at a distance of 4 score 10 / 5 = 2, six at a distance of 1 score 6 / 2 = 3
        // and win. The added 1 avoids dividing by zero when standing on the storage.
        const double score = static_cast<double>(s->StoredCount()) / (1.0 + distance(&s->gameObject()));
        if (!fullest || score > bestScore) {
            fullest = s;
            bestScore = score;
        }
    }
    const long long crypto = Crypto();
    // With empty hands any stock is worth the walk. With crypto in hand a best storage of one or
    // two pieces ends the round.
    if (fullest && (crypto == 0 || fullest->StoredCount() >= 3)) {
        _task.kind = TaskKind::Collect;
        _task.storage = fullest;
        _task.target = &fullest->gameObject();
        // Noted when chosen, not when emptied, so a storage given up on is not tried again in the
        // same round.
        _visited.emplace_back(fullest);
        return;
    }
    // The round is over; the next one may visit the same storages again.
    _visited.clear();
    if (crypto > 0) {
        // The bank of the room it stands in, else the nearest bought one.
        Bank* bank = nullptr;
        PlayerController* p = player();
        for (Building* b : Buildings()) {
            auto* bk = dynamic_cast<Bank*>(b);
            if (!bk || !bk->IsActive() || !Child(bk->gameObject(), "Exchanger")) continue;
            const bool sameRoom = p && p->LastChunk() && bk->CurrentChunk() == p->LastChunk();
            // A bank in the player's room wins over a nearer one elsewhere and ends the search.
            if (!bank || sameRoom || distance(&bk->gameObject()) < distance(&bank->gameObject())) bank = bk;
            if (sameRoom) break;
        }
        if (bank) {
            _task.kind = TaskKind::Exchange;
            _task.building = bank;
            _task.target = Child(bank->gameObject(), "Exchanger");
            return;
        }
    }
    // Nothing to do; RunTask holds this for a second so that the choice is not made again on each
    // frame.
    _task.kind = TaskKind::Wait;
}

void Autopilot::RunTask() {
    GameObject* target = _task.target.Get();
    // Comes before the target check, as a waiting task has no target.
    if (_task.kind == TaskKind::Wait) {
        Release();
        _activity = AutopilotActivity::Idle;
        if (_seconds - _task.startedAt >= 1.0) _task = Task{};
        return;
    }
    // The target can vanish on the way, such as a note already picked up; that is no failure, so
    // no cooldown.
    if (!target || !target->activeInHierarchy()) return Finish(0);
    if (!_task.arrived) {
        // Counted from the moment of choosing, and time spent on panels runs against it too.
        if (_seconds - _task.startedAt > kWalkTimeout) return Finish(30);
        if (!WalkTowards(target->transform().position(), kArrive)) return;
        // Stays set for the rest of the task: from here on the player only stands, and the waits
        // below count from this moment.
        _task.arrived = true;
        _task.standingSince = _seconds;
        _task.lastChangeAt = _seconds;
    }
    const double stood = _seconds - _task.standingSince;
    Release();
    switch (_task.kind) {
        case TaskKind::Rain:
            // Picked up on touch; the next note is chosen at once.
            return Finish(stood > 1.0 ? 5 : 0);
        case TaskKind::Buy: {
            _activity = AutopilotActivity::Paying;
            Building* b = _task.building.Get();
            if (!b || b->IsActive()) return Finish(0);
            const long long d = Dollars();
            // A changing wallet is the sign that the pad is taking money; each change restarts the
            // four-second wait.
            if (d != _task.lastAmount) {
                _task.lastAmount = d;
                _task.lastChangeAt = _seconds;
            }
            // Nothing moves any more: the pad does not take this payment.
            if (_seconds - _task.lastChangeAt > 4.0 && !b->IsPaying()) return Finish(20);
            if (stood > 60) return Finish(20);
            return;
        }
        case TaskKind::Exchange: {
            _activity = AutopilotActivity::Exchanging;
            const long long c = Crypto();
            if (c != _task.lastAmount) {
                _task.lastAmount = c;
                _task.lastChangeAt = _seconds;
            }
            // The half second without change makes sure the last piece has really gone before
            // leaving.
            if (c == 0 && _seconds - _task.lastChangeAt > 0.5) return Finish(0);
            // Crypto is left but stopped moving, or the visit drags on: the exchanger rests for 15
            // seconds.
            if (_seconds - _task.lastChangeAt > 6.0 || stood > 120) return Finish(15);
            return;
        }
        case TaskKind::Collect: {
            _activity = AutopilotActivity::Collecting;
            Storage* s = _task.storage.Get();
            if (!s) return Finish(0);
            const long long c = Crypto();
            if (c != _task.lastAmount) {
                _task.lastAmount = c;
                _task.lastChangeAt = _seconds;
            }
            // An empty storage is left after a short stand, without a cooldown.
            if (s->StoredCount() == 0 && stood > 0.3) return Finish(0);
            // The stack takes no more, or the tray gives nothing.
            if (_seconds - _task.lastChangeAt > 1.5) return Finish(s->StoredCount() > 0 ? 10 : 0);
            return;
        }
        case TaskKind::Upgrade:
            _activity = AutopilotActivity::Upgrading;
            // The head bar fills and the screen opens (handled with the panels); nothing opened: away.
            if (stood > 6.0) return Finish(20);
            return;
        default: return Finish(0);
    }
}

void Autopilot::Frame() {
    const bool panels = HandlePanels();
    if (!panels) {
        if (_task.kind == TaskKind::None) Decide();
        RunTask();
    } else if (_task.kind == TaskKind::Upgrade) {
        // The screen opened: what it buys is done there; afterwards another task.
        _cooldowns.emplace_back(_task.target, _seconds + 15);
        // Only an upgrade task is dropped, and by any panel that takes the frame. Other tasks stay
        // and go on once the panels are done.
        _task = Task{};
    }
    // Comes after the decisions, so the stick and taps set above are in place for this step.
    _host.StepFrame();
    ++_frames;
    // Game time, not wall time, so the waits do not depend on how fast the machine runs the
    // frames.
    _seconds += _host.FrameDelta();
}
