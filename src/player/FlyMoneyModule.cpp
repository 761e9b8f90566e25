/*
 * Shows an amount of money as a stream of flying notes. FlyMoneyAnimation() runs FlyRoutine() on
 * the owner, which splits the amount with NoteWeights() and spawns one note per weight,
 * spawnInterval apart. Each note reports its weight on arrival, and the weights add up to the
 * amount.
 */
#include "player/FlyMoneyModule.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "player/CanvasMoneyVisual.h"

std::vector<int> FlyMoneyModule::NoteWeights(int count, int maxMoneyCount) {
    if (count <= 0) return {};
    // The remainder is spread one each over the first notes: 23 with a maximum of 10 gives three
    // notes of 3 and seven of 2. With 4 the weight is 0, so there are just four notes of 1.
    // Without a positive maximum every unit gets its own note.
    const int weight = maxMoneyCount > 0 ? count / maxMoneyCount : 0;
    const int extra = maxMoneyCount > 0 ? count % maxMoneyCount : count;
    const int notes = weight > 0 ? maxMoneyCount : extra;
    std::vector<int> weights;
    weights.reserve(static_cast<std::size_t>(notes));
    for (int i = 0; i < notes; ++i) weights.push_back(i < extra ? weight + 1 : weight);
    return weights;
}

RoutineHandle FlyMoneyModule::FlyMoneyAnimation(int count, Transform* endPosition, std::function<void(int)> OnStartFly,
                                                std::function<void(int)> OnEndFly, std::function<void()> OnEndAnimation,
                                                Component& owner) {
    return owner.StartRoutine(
        FlyRoutine(count, endPosition, std::move(OnStartFly), std::move(OnEndFly), std::move(OnEndAnimation)));
}

Routine FlyMoneyModule::FlyRoutine(int count, Transform* endPosition, std::function<void(int)> OnStartFly,
                                   std::function<void(int)> OnEndFly, std::function<void()> OnEndAnimation) {
    const std::vector<int> weights = NoteWeights(count, maxMoneyCount);
    for (std::size_t i = 0; i < weights.size(); ++i) {
        const int w = weights[i];
        if (OnStartFly) OnStartFly(w);
        std::function<void(int)> arrival = OnEndFly;
        // The note launched last also carries OnEndAnimation, called after its own OnEndFly; a
        // count of zero launches no note and calls neither.
        if (i + 1 == weights.size())
            arrival = [OnEndFly, OnEndAnimation](int weight) {
                if (OnEndFly) OnEndFly(weight);
                if (OnEndAnimation) OnEndAnimation();
            };
        SpawnMoney(w, endPosition, std::move(arrival));
        co_await WaitForSeconds(spawnInterval);
    }
}

CanvasMoneyVisual* FlyMoneyModule::SpawnMoney(int moneyCount, Transform* endPosition,
                                              std::function<void(int)> OnEndFly) {
    if (!canvasMoneyVisual || !endPosition) return nullptr;
    GameObject* go = endPosition->gameObject().scene().Instantiate(canvasMoneyVisual, endPosition);
    CanvasMoneyVisual* note = go ? go->GetComponentInChildren<CanvasMoneyVisual>() : nullptr;
    if (!note) return nullptr;
    // Subscribed before Init() starts the flight, so the arrival cannot be missed.
    if (OnEndFly) note->OnComplete.Subscribe(std::move(OnEndFly));
    // The note is created under endPosition, so a local zero is that point itself.
    note->Init(spawnPosition ? *spawnPosition : *endPosition, spawnArea, moneyCount, glm::vec3(0.0f));
    return note;
}
