// A source and the effects it can play by number.
#pragma once
#include "platform/Ref.h"
#include "services/AudioLink.h"

class AudioSource;

class AudioModule {
public:
    Ref<AudioSource> soundSource;
    AudioLinkList sound;

    void Play() { Play(0); }
    // Any number picks an entry (counted round the list); nothing for an empty list.
    void Play(int index);
    void SetPitch(float pitch);
};
