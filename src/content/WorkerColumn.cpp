/*
 * Makes a recipe that builds, on each call, a fresh column for one resource kind with a counter as
 * its child.
 */
#include "content/WorkerColumn.h"
#include "content/Prop.h"
#include "platform/GameObject.h"
#include "platform/TextMesh.h"
#include "platform/Transform.h"
#include "player/CryptoColumn.h"
#include "player/StackCounter.h"

Template WorkerCoinColumn(Resource* kind) {
    // Keeps the bare pointer, so the resource must outlive the template and the columns made from
    // it.
    return [kind](Scene& s, Transform* parent) {
        GameObject* go = s.CreateGameObject("Column", parent);
        // Inactive until the settings and the counter are in place, so the column does not run
        // half set up.
        go->SetActive(false);
        auto* column = go->AddComponent<CryptoColumn>();
        column->targetResources = {kind};
        // The carrier's load limit decides how much it carries; a column never refuses first.
        column->capacity = 1000;
        column->maxColumnSize = 6;
        column->alignColumnsDuration = 0.2f;
        column->jointSettings.axis = glm::vec3(1, 0, 0);
        column->jointSettings.maxLimit = 9;
        GameObject* label = s.CreateGameObject("Counter", &go->transform());
        auto* counter = label->AddComponent<StackCounter>();
        auto* text = label->AddComponent<TextMesh>();
        text->characterSize = 0.26f;
        text->color = Hex(0xFFF6D5);
        counter->tmpCounter = text;
        counter->height = 0.3f;
        counter->moveUpDuration = 0.15f;
        column->stackCounter = counter;
        go->SetActive(true);
        return go;
    };
}
