// One playable entry of a music or effect list: a clip and the volume to play it at.
#pragma once
#include <memory>
#include <vector>
#include "platform/audio/AudioClip.h"

struct AudioLink {
    // 0..1.
    float volume = 1.0f;
    AudioClipRef audioClip;
};

using AudioLinkRef = std::shared_ptr<const AudioLink>;
using AudioLinkList = std::vector<AudioLinkRef>;
