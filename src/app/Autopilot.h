// A player that needs no script: it looks at the game, decides, and plays through the inputs a
// player has (the joystick, taps on buttons, its answers to videos), one frame at a time.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>
#include <glm/glm.hpp>
#include "platform/Ref.h"

class Building;
class Button;
class GameController;
class GameObject;
class GameScenarioHost;
class PanelBase;
class PlayerController;
class Storage;
class UpgradeScreen;

// What the player is doing, for the time shares of a report.
enum class AutopilotActivity { Walking, Paying, Exchanging, Collecting, Upgrading, Watching, Idle };
constexpr int kAutopilotActivityCount = 7;
const char* AutopilotActivityName(AutopilotActivity a);

struct AutopilotOptions {
    // "greedy" buys every building as soon as it can pay it and, meanwhile, the upgrades that
    // are cheap beside the next building (a quarter of its price at most) or leave its price in
    // the wallet; "builder" only spends on upgrades what the next building does not need.
    std::string policy = "greedy";
    // The share of video offers it takes: 1 always, 0 never.
    double adShare = 1.0;
    std::uint32_t seed = 1;
};

class Autopilot {
public:
    static const std::vector<std::string>& PolicyNames();
    static bool IsPolicy(const std::string& name);

    Autopilot(GameScenarioHost& host, AutopilotOptions options);

    // Decides for this frame, gives the game its input and runs the frame.
    void Frame();

    AutopilotActivity activity() const { return _activity; }
    double gameSeconds() const { return _seconds; }
    long long frames() const { return _frames; }
    // Videos it agreed to watch and offers it turned down.
    int adsWatched() const { return _adsWatched; }
    int adsDeclined() const { return _adsDeclined; }
    int upgradesBought() const { return _upgradesBought; }

    PlayerController* player();
    GameController* game();
    // Dollars in the wallet and crypto items carried.
    long long Dollars();
    long long Crypto();

private:
    enum class TaskKind { None, Buy, Exchange, Collect, Upgrade, Rain, Wait };
    struct Task {
        TaskKind kind = TaskKind::None;
        Ref<GameObject> target;
        Ref<Building> building;
        Ref<Storage> storage;
        double startedAt = 0;
        double standingSince = -1;
        double lastChangeAt = 0;
        long long lastAmount = 0;
        bool arrived = false;
    };

    void Decide();
    bool HandlePanels();
    bool HandleUpgradeScreen(UpgradeScreen& screen);
    bool BuyOnScreen(UpgradeScreen& screen);
    void RunTask();
    // Steers towards a point along the navigation mesh; true once standing there.
    bool WalkTowards(const glm::vec3& goal, float arrive);
    void Steer(glm::vec2 worldDirection);
    void Release();
    bool Tap(Button* button);
    bool TakeAd();
    bool UpgradeAllowed(long long price, long long dollars);
    void Finish(double cooldownSeconds);

    // The cheapest upgrade of a bought building it may buy now, or -1.
    long long CheapestUpgrade(Building& b);
    std::vector<Building*> Buildings();
    std::vector<Storage*> Storages();
    GameObject* Child(GameObject& root, const std::string& name);

    GameScenarioHost& _host;
    AutopilotOptions _options;
    std::mt19937 _random;
    Ref<PlayerController> _player;
    Ref<GameController> _game;
    Task _task;
    AutopilotActivity _activity = AutopilotActivity::Idle;
    double _seconds = 0;
    long long _frames = 0;
    double _nextTapAt = 0;
    // Places it gave up on lately, with the game second they may be tried again.
    std::vector<std::pair<Ref<GameObject>, double>> _cooldowns;
    std::vector<Ref<Storage>> _visited;
    // The way being walked.
    std::vector<glm::vec3> _corners;
    glm::vec3 _pathGoal{0};
    double _pathAt = -100;
    glm::vec3 _lastPosition{0};
    double _progressAt = 0;
    double _unstickUntil = -1;
    glm::vec2 _unstickDirection{0};
    bool _stickHeld = false;
    int _adsWatched = 0, _adsDeclined = 0, _upgradesBought = 0;
    int _lookStep = 0;
    // The panel answered last and when: one choice per showing.
    Ref<PanelBase> _answered;
    std::vector<Ref<PanelBase>> _panels;
    double _panelsAt = 0;
};
