// Sends money to a counter as a few flying notes whose weights add up to the amount.
#pragma once
#include <functional>
#include <glm/vec3.hpp>
#include "platform/Event.h"
#include "platform/Routine.h"
#include "platform/Scene.h"

class CanvasMoneyVisual;
class Component;
class Transform;

class FlyMoneyModule {
public:
    int maxMoneyCount = 10;
    float spawnInterval = 0.05f;
    // Builds one note (an object with a CanvasMoneyVisual).
    Template canvasMoneyVisual;
    Transform* spawnPosition = nullptr;
    glm::vec3 spawnArea{100.0f, 100.0f, 0.0f};

    // The weight of note i of an animation of count units.
    static std::vector<int> NoteWeights(int count, int maxMoneyCount);

    // Runs as a routine on owner; OnEndAnimation follows the arrival of the last note sent.
    RoutineHandle FlyMoneyAnimation(int count, Transform* endPosition, std::function<void(int)> OnStartFly,
                                    std::function<void(int)> OnEndFly, std::function<void()> OnEndAnimation,
                                    Component& owner);
    CanvasMoneyVisual* SpawnMoney(int moneyCount, Transform* endPosition, std::function<void(int)> OnEndFly);

private:
    Routine FlyRoutine(int count, Transform* endPosition, std::function<void(int)> OnStartFly,
                       std::function<void(int)> OnEndFly, std::function<void()> OnEndAnimation);
};
