// The background music: starts at once and follows the music switch (paused, then resumed where it stopped).
#pragma once
#include "screens/SoundPlayer.h"

class MusicPlayer : public SoundPlayer {
public:
    bool PlayOnStart = true;

    void Start() override;
    void PlaySound() override;
    void StopSound() override;
};
