/*
 * Runs one delayed connection check at a time; the pop-up's close callback starts the next one, so
 * there is no loop in the routine itself.
 */
#include "services/ConnectionUpdate.h"
#include "platform/Debug.h"
#include "platform/Ref.h"
#include "platform/RoutineWaits.h"
#include "services/Umbrella.h"

void ConnectionUpdate::Awake() {
    // The source gives milliseconds: 45000 becomes 45 seconds. Without a source or a value, the
    // field keeps what it had.
    if (_cooldownSource)
        if (const std::optional<int> ms = _cooldownSource())
            ConnectionCheckCooldown = static_cast<float>(*ms) / 1000.0f;
    StartRoutine(CheckRoutine(ConnectionCheckCooldown));
}

Routine ConnectionUpdate::CheckRoutine(float delay) {
    if (numberOfPopUpsforNoInternet > 0) co_return;
    co_await WaitForSeconds(delay);
    ++_checks;
    // The callback looks the component up through a Ref instead of capturing this, and does
    // nothing when the Ref yields null.
    Ref<ConnectionUpdate> self(this);
    const bool online = Umbrella::Core().CheckForConnectionToPlay([self] {
        if (ConnectionUpdate* c = self.Get()) c->PopUpCloseCallback();
    });
    if (online) {
        Debug::LogError("Have connection, don't need to show popup");
        Umbrella::Rating().TryShowRatingPopUp();
        co_return;
    }
    ++numberOfPopUpsforNoInternet;
}

void ConnectionUpdate::PopUpCloseCallback() {
    if (numberOfPopUpsforNoInternet > 0) --numberOfPopUpsforNoInternet;
    StartRoutine(CheckRoutine(ConnectionCheckCooldown));
}
