// The pieces of a broken object lie a while, fade out together and are removed.
#pragma once
#include <functional>
#include <memory>
#include <vector>
#include "production/ObjectData.h"

class GameObject;

class Debris {
public:
    // After `lieSeconds` the pieces' look fades over `fadeSeconds`; then the pieces (and
    // `holder`, when given) are destroyed and `then` runs. The fade is on the pieces' shared
    // materials, which are back to fully shown when `then` runs.
    static void FadeAway(std::vector<std::shared_ptr<Game::FreakObjects::ObjectData>> pieces, GameObject* holder,
                         float lieSeconds, float fadeSeconds, std::function<void()> then = {});
};
