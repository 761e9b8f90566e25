/*
 * The toggles themselves hold the settings: the getters read them, GetData packs their state into
 * a record, and SetData pushes a record back through SetStatus. Awake claims the shared instance
 * and starts the delay after which AvaibleToPlaySounds turns true.
 */
#include "screens/AudioSettings.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "screens/ImageToggle.h"
#include "services/AudioSettingsData.h"

namespace {
bool IsOn(const Ref<ImageToggle>& toggle) {
    const ImageToggle* t = toggle.Get();
    return !t || t->Active;
}
void Set(const Ref<ImageToggle>& toggle, bool on) {
    if (ImageToggle* t = toggle.Get()) t->SetStatus(on);
}
}  // namespace

bool AudioSettings::IsMusicOn() const { return IsOn(_musicStatus); }
bool AudioSettings::IsSoundsOn() const { return IsOn(_soundsStatus); }
bool AudioSettings::IsHapticOn() const { return IsOn(_hapticStatus); }

void AudioSettings::Awake() {
    if (AudioSettings* other = _instance.Get(); other && other != this) {
        // A duplicate returns here, before it can replace the instance or start a delay of its
        // own.
        scene().Destroy(&gameObject());
        return;
    }
    _instance = this;
    AvaibleToPlaySounds = false;
    StartRoutine(SetReadyToPlaySound(SoundsPlayDelayOnStart));
}

void AudioSettings::OnDestroy() {
    // Only the registered object clears the handle, so a duplicate being destroyed leaves the
    // first one reachable.
    if (_instance.Get() == this) _instance = nullptr;
}

Routine AudioSettings::SetReadyToPlaySound(float delay) {
    co_await WaitForSeconds(delay);
    AvaibleToPlaySounds = true;
}

std::shared_ptr<SaveRecord> AudioSettings::GetData() {
    return std::make_shared<AudioSettingsData>(IsMusicOn(), IsSoundsOn(), IsHapticOn());
}

void AudioSettings::SetData(std::shared_ptr<SaveRecord> data) {
    // The cast gives null for a missing record and for one of another type; both end in
    // Initialize.
    const auto* record = dynamic_cast<const AudioSettingsData*>(data.get());
    if (!record) {
        Initialize();
        return;
    }
    Set(_musicStatus, record->MusicIsActive);
    Set(_soundsStatus, record->SoundsIsActive);
    Set(_hapticStatus, record->HapticIsActive);
}

void AudioSettings::Initialize() {
    Set(_musicStatus, true);
    Set(_soundsStatus, true);
    Set(_hapticStatus, true);
}
