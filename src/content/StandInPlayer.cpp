/*
 * Walks the character from the joystick in the fixed step, and in the frame step takes items from
 * the storage it stands in. Items taken and payments made both pass through Add, which keeps
 * counts at zero or above and ends in Changed, where the money text is rewritten and
 * OnChangeWallet raised. The wallet's rows come from the resource table through Initialize or
 * SetData, so one of them must run before the wallet is of use. GetData writes the wallet back
 * into the record it keeps.
 */
#include "content/StandInPlayer.h"
#include <cmath>
#include <fmt/format.h>
#include "core/ListResources.h"
#include "core/Resource.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/RoutineWaits.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/input/FixedJoystick.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/ui/Text.h"
#include "player/PlayerData.h"
#include "production/Storage.h"
#include "production/StorableItem.h"

void StandInPlayer::FixedUpdate() {
    FixedJoystick* j = joystick.Get();
    CharacterController* cc = characterController.Get();
    glm::vec2 d = j ? j->Direction() : glm::vec2(0.0f);
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    _isMove = len > 1e-3f;
    glm::vec3 v(0.0f);
    if (_isMove) {
        // Only longer pushes are shortened: (1, 1) becomes about (0.71, 0.71), while a push of 0.5
        // still walks at half speed.
        if (len > 1.0f) d /= len;
        // Up on the joystick walks the way the camera looks.
        const Camera* cam = Camera::main();
        const float yaw = cam ? glm::radians(cam->transform().eulerAngles().y) : 0.0f;
        // Turns the push by the camera's yaw: at 90 degrees, a push of (0, 1) gives (1, 0, 0)
        // times speed.
        v = glm::vec3(d.x * std::cos(yaw) + d.y * std::sin(yaw), 0, -d.x * std::sin(yaw) + d.y * std::cos(yaw)) * speed;
        // Needs a direction with length, so it runs only while moving, and speed must not be 0.
        transform().SetRotation(glm::quatLookAtLH(glm::normalize(v), glm::vec3(0, 1, 0)));
    }
    if (cc) cc->SimpleMove(v);
    else transform().SetPosition(transform().position() + v * Time::deltaTime());
}

void StandInPlayer::Update() {
    Storage* s = StorageUnderFoot();
    if (s != _currentStorage) {
        _currentStorage = s;
        // Starts the wait as already over, so the first item is taken in the frame the storage is
        // entered.
        _sinceTake = takeInterval;
    }
    if (!_currentStorage) return;
    _sinceTake += Time::deltaTime();
    if (_sinceTake < takeInterval) return;
    // One item per interval, the newest first, as from the top of a pile.
    for (auto it = _currentStorage->Resources.rbegin(); it != _currentStorage->Resources.rend(); ++it) {
        StorableItem* item = *it;
        if (!item || item->GetResourceStatus() != ResourceStatus::OnFarm) continue;
        // Reset only when an item is really taken: in an empty storage the time runs on, and the
        // next item to turn up goes at once.
        _sinceTake = 0.0f;
        Resource* kind = item->GetResource();
        item->Take();
        Add(kind, 1);
        ++_totalCollected;
        // The callback holds a Ref and tests it, since the item may be gone before its jump ends.
        // The wallet has been credited by then.
        Ref<StorableItem> flying = item;
        item->LocalJumpAlignment(&transform(), glm::vec3(0, 1.8f, 0), [flying] {
            if (StorableItem* i = flying.Get()) i->scene().Destroy(&i->gameObject());
        });
        // Leaves at once, so the iterator is not used again even if Take changes the list.
        break;
    }
}

Storage* StandInPlayer::StorageUnderFoot() const {
    const glm::vec3 p = transform().position();
    for (Storage* s : storages) {
        if (!s || !s->gameObject().activeInHierarchy()) continue;
        const BoxCollider* box = s->gameObject().GetComponent<BoxCollider>();
        if (!box) continue;
        // Measured in the storage's own space, so a turned box works too. Height is ignored: with
        // a size of 2, a local offset of 0.9 on x is inside and 1.1 outside. Where boxes overlap,
        // the first in the list wins.
        const glm::vec3 local = s->transform().InverseTransformPoint(p) - box->center();
        const glm::vec3 half = box->size() * 0.5f;
        if (std::abs(local.x) <= half.x && std::abs(local.z) <= half.z) return s;
    }
    return nullptr;
}

int StandInPlayer::GetCount(Resource* kind) const {
    for (const ResourceCount& c : _wallet)
        if (c.resource == kind) return c.count;
    return 0;
}

IStackable* StandInPlayer::SpendMoney(Resource* resource, Transform*, glm::vec3, std::function<void(IStackable*)> onEndMove,
                                      int weight, bool) {
    // A weight of 0 or less still costs 1. Nothing checks the balance, so callers should ask
    // GetCount first.
    Add(resource, -std::max(1, weight));
    // No note object flies here, so the end callback runs before this method returns, with null.
    if (onEndMove) onEndMove(nullptr);
    return nullptr;
}

void StandInPlayer::FillProgress(std::function<void()> onEndFill, std::function<void()>) {
    // A new fill replaces the pending one, whose callback then never runs. The reset callback is
    // not used.
    StopRoutine(_fill);
    _fill = StartRoutine(FillRoutine(std::move(onEndFill)));
}

Routine StandInPlayer::FillRoutine(std::function<void()> onEndFill) {
    co_await WaitForSeconds(fillProgressTime);
    if (onEndFill) onEndFill();
}

void StandInPlayer::EmptyProgress() {
    StopRoutine(_fill);
    _fill.Reset();
}

void StandInPlayer::Add(Resource* kind, int amount) {
    for (ResourceCount& c : _wallet)
        if (c.resource == kind) {
            // Clamped: a count of 3 with an amount of -5 ends at 0.
            c.count = std::max(0, c.count + amount);
            Changed();
            return;
        }
    // A kind without a row gets one only when something is gained.
    if (kind && amount > 0) _wallet.emplace_back(kind, amount);
    Changed();
}

void StandInPlayer::Changed() {
    if (Text* t = moneyText.Get()) {
        std::string s;
        for (const ResourceCount& c : _wallet) {
            // Empty rows are hidden except the first: with Dollar at 0 and a "Gold" row at 2 the
            // text is "$ 0   Gol 2".
            if (!c.resource || (c.count == 0 && c.resource != _wallet.front().resource)) continue;
            if (!s.empty()) s += "   ";
            s += fmt::format("{} {}", c.resource->name == "Dollar" ? "$" : c.resource->name.substr(0, 3), c.count);
        }
        t->text = s;
    }
    OnChangeWallet.Invoke();
}

void StandInPlayer::ResetWalletFromTable() {
    _wallet.clear();
    if (!listResources) return;
    listResources->CheckToLoadConfig();
    for (const ResourceCount& c : listResources->resourcesCount) _wallet.emplace_back(c.resource, c.count);
}

void StandInPlayer::Initialize() {
    ResetWalletFromTable();
    _data = std::make_shared<PlayerData>();
    Changed();
}

void StandInPlayer::SetData(std::shared_ptr<SaveRecord> data) {
    auto record = std::dynamic_pointer_cast<PlayerData>(data);
    if (!record) {
        Initialize();
        return;
    }
    _data = record;
    ResetWalletFromTable();
    // The table's starting counts are cleared first, so a resource absent from the save reads 0
    // and not its starting amount.
    for (ResourceCount& c : _wallet) c.count = 0;
    for (const ResourceData& saved : record->resourceCounts) {
        if (!listResources) break;
        Resource* kind = listResources->GetResource(saved.numberResource);
        if (!kind) continue;
        for (ResourceCount& c : _wallet)
            if (c.resource == kind) c.count = std::max(0, saved.countResource);
    }
    _totalCollected = record->totalCollectedMoney;
    Changed();
}

std::shared_ptr<SaveRecord> StandInPlayer::GetData() {
    if (!_data) _data = std::make_shared<PlayerData>();
    _data->resourceCounts.clear();
    if (listResources)
        for (const ResourceCount& c : _wallet) _data->resourceCounts.push_back(listResources->ToData(c));
    _data->totalCollectedMoney = _totalCollected;
    return _data;
}
