// What must hold in the running game at any moment of a long play: the wallet agrees with the
// stack and what is flying to it, no amount is negative, no worker is stuck, storages keep to
// their capacity and no activity gate waits on something that is no longer there.
#pragma once
#include <map>
#include <string>
#include <vector>
#include <glm/glm.hpp>

class Scene;
class PlayerController;

class InvariantCheck {
public:
    // A worker standing in a walking state this long counts as stuck.
    static constexpr double kStuckSeconds = 60.0;

    // The problems found now (empty when all holds); `seconds` is the game time.
    std::vector<std::string> Check(Scene& scene, double seconds);

    // The process's resident memory in kilobytes (0 where it cannot be read).
    static long long ResidentKilobytes();

private:
    struct BotTrack {
        glm::vec3 position{0};
        std::string state;
        int delivered = 0;
        double since = 0;
    };
    std::map<const void*, BotTrack> _bots;
};
