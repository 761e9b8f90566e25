// Checks, a while after the start, that the device is online: offline, a pop-up asks the player
// to connect and the check comes back one cooldown after each close; online, the store-rating
// prompt is tried once and nothing more is checked.
#pragma once
#include <optional>
#include "platform/Component.h"
#include "platform/Routine.h"

class ConnectionUpdate : public Component {
public:
    // Seconds; replaced at start by the settings' value.
    float ConnectionCheckCooldown = 30.0f;
    // No-connection pop-ups open now.
    int numberOfPopUpsforNoInternet = 0;

    // Where the settings' forceConnectionCooldown (ms) comes from; the settings tree plugs it in.
    using CooldownSource = std::optional<int> (*)();
    static void SetCooldownSource(CooldownSource source) { _cooldownSource = source; }

    void Awake() override;
    // The offline pop-up was closed: one pop-up less, and the next check one cooldown later.
    void PopUpCloseCallback();
    // Checks done so far, for the dump.
    int Checks() const { return _checks; }

private:
    Routine CheckRoutine(float delay);

    int _checks = 0;
    static inline CooldownSource _cooldownSource = nullptr;
};
