/*
 * Plays activation and move tracks against one clock. Play resets the clock and forces the opening
 * states, Update advances it, and Evaluate applies a given moment to the tracks' objects.
 */
#include "platform/Timeline.h"
#include <algorithm>
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/Transform.h"

float Timeline::duration() const {
    float end = 0;
    for (const auto& a : activations) end = std::max(end, a.start + a.duration);
    for (const auto& m : moves) end = std::max(end, m.start + m.duration);
    return end;
}

void Timeline::Awake() {
    if (playOnAwake) Play();
}

void Timeline::Play() {
    _playing = true;
    _time = 0;
    Evaluate(0, true);
}

void Timeline::Stop() {
    _playing = false;
    _time = 0;
}

void Timeline::Update() {
    if (!_playing) return;
    _time += Time::deltaTime();
    const float end = duration();
    if (_time >= end) {
        // Evaluated at exactly the end, so moves land on `to` even when the frame overshoots.
        Evaluate(end, false);
        // Cleared before the event is raised, so a listener can call Play again and keep the new
        // run.
        _playing = false;
        _time = 0;
        OnStopped.Invoke();
        return;
    }
    Evaluate(_time, false);
}

void Timeline::Evaluate(float t, bool force) {
    for (auto& a : activations) {
        // The end itself counts as after: a track of length 0 never shows.
        const bool on = t >= a.start && t < a.start + a.duration;
        // _on may be left over from an earlier play, which is why Play forces the first pass.
        if (!force && on == a._on) continue;
        a._on = on;
        if (GameObject* go = a.target.Get(); go && go->activeSelf() != on) go->SetActive(on);
    }
    for (const auto& m : moves) {
        GameObject* go = m.target.Get();
        if (!go || t < m.start) continue;
        // Start 1, duration 2 and t 2 give k = 0.5, halfway; a zero duration jumps straight to
        // `to`.
        const float k = m.duration > 0 ? std::clamp((t - m.start) / m.duration, 0.0f, 1.0f) : 1.0f;
        go->transform().SetPosition(m.from + (m.to - m.from) * k);
    }
}
