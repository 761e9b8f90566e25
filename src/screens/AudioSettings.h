// The three saved switches (music, sounds, haptics) of the settings window, and the quiet first
// seconds after start during which no effect plays.
#pragma once
#include <memory>
#include "persistence/ISavable.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

class ImageToggle;

class AudioSettings : public Component, public ISavable {
public:
    // Scene data.
    Ref<ImageToggle> _musicStatus;
    Ref<ImageToggle> _soundsStatus;
    Ref<ImageToggle> _hapticStatus;
    float SoundsPlayDelayOnStart = 3.0f;
    int _uniqueID = 0;

    bool AvaibleToPlaySounds = false;

    static AudioSettings* Instance() { return _instance.Get(); }
    ImageToggle* MusicStatus() const { return _musicStatus.Get(); }
    ImageToggle* SoundsStatus() const { return _soundsStatus.Get(); }
    ImageToggle* HapticStatus() const { return _hapticStatus.Get(); }
    // A switch the scene left out counts as on.
    bool IsMusicOn() const;
    bool IsSoundsOn() const;
    bool IsHapticOn() const;

    Routine SetReadyToPlaySound(float delay);

    // Sets music, sounds and haptics in that order, each telling its listeners; nothing → Initialize.
    void SetData(std::shared_ptr<SaveRecord> data) override;
    std::shared_ptr<SaveRecord> GetData() override;
    // All three on, each telling its listeners.
    void Initialize() override;
    int GetUniqueID() const override { return _uniqueID; }

    // Registers the instance (a second one removes itself) and starts the quiet seconds.
    void Awake() override;
    void OnDestroy() override;

private:
    static inline Ref<AudioSettings> _instance;
};
