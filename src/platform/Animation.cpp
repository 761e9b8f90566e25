/*
 * Keeps a list of named clips and a clock for the one that is playing. Play selects a clip and
 * rewinds, Update advances the clock by the frame time, and a clip that runs out either wraps or
 * stops and raises OnClipEnd.
 */
#include "platform/Animation.h"
#include <cmath>
#include "platform/Time.h"

void Animation::AddClip(const std::string& name, float length, bool loop) {
    for (auto& c : _clips)
        if (c.name == name) {
            c.length = length;
            c.loop = loop;
            return;
        }
    _clips.push_back({name, length, loop});
    // The first clip added becomes the default for Play() unless one was already set.
    if (clip.empty()) clip = name;
}

const AnimationClip* Animation::GetClip(const std::string& name) const {
    for (auto& c : _clips)
        if (c.name == name) return &c;
    return nullptr;
}

float Animation::GetClipLength(const std::string& name) const {
    const AnimationClip* c = GetClip(name);
    return c ? c->length : 0.0f;
}

bool Animation::Play() { return Play(clip); }

bool Animation::Play(const std::string& name) {
    if (!GetClip(name)) return false;
    _playing = name;
    _time = 0;
    return true;
}

void Animation::Stop() {
    _playing.clear();
    _time = 0;
}

void Animation::Stop(const std::string& name) {
    if (_playing == name) Stop();
}

float Animation::normalizedTime() const {
    const AnimationClip* c = isPlaying() ? GetClip(_playing) : nullptr;
    if (!c || c->length <= 0) return 0;
    return _time / c->length;
}

void Animation::OnEnable() {
    if (playAutomatically && !isPlaying()) Play();
}

void Animation::Update() {
    if (!isPlaying()) return;
    const AnimationClip* c = GetClip(_playing);
    if (!c) {
        Stop();
        return;
    }
    _time += Time::deltaTime();
    if (_time < c->length) return;
    if (c->loop && c->length > 0) {
        // Keeps the overshoot: at length 2, a time of 2.3 continues from 0.3.
        _time = std::fmod(_time, c->length);
        return;
    }
    // Copied because Stop clears _playing. Stopping before the event lets a handler start another
    // clip without having it cancelled.
    const std::string ended = _playing;
    Stop();
    OnClipEnd.Invoke(ended);
}
