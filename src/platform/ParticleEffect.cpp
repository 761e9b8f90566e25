/*
 * Simulates particles on the CPU: Play emits the burst and starts the stream, then each Simulate
 * emits what is due, moves every particle and removes the expired ones. Stopping only ends
 * emission unless told to clear, so live particles finish their course.
 */
#include "platform/ParticleEffect.h"
#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include "platform/Time.h"
#include "platform/Transform.h"

void ParticleEffect::Awake() {
    if (playOnAwake) Play();
}

void ParticleEffect::Play() {
    _emitting = true;
    _elapsed = 0;
    _emitDebt = 0;
    Emit(burstCount);
}

void ParticleEffect::Stop(bool clear) {
    _emitting = false;
    if (clear) _particles.clear();
}

void ParticleEffect::Update() { Simulate(Time::deltaTime()); }

float ParticleEffect::Random01() {
    _seed = _seed * 1664525u + 1013904223u;
    // Keeps the upper 24 bits, which a float holds exactly, so the result is at least 0 and always
    // below 1.
    return static_cast<float>(_seed >> 8) / static_cast<float>(1u << 24);
}

void ParticleEffect::Emit(int count) {
    const glm::vec3 origin = transform().position();
    // Particles over the cap are dropped, not emitted later.
    for (int i = 0; i < count && static_cast<int>(_particles.size()) < maxParticles; ++i) {
        const float a = Random01() * glm::two_pi<float>();
        // The square root spreads particles evenly over the disc; a plain random radius would
        // crowd the centre.
        const float r = std::sqrt(Random01()) * shapeRadius;
        const float tilt = glm::radians(spreadAngle) * Random01();
        const glm::vec3 dir(std::sin(tilt) * std::cos(a), std::cos(tilt), std::sin(tilt) * std::sin(a));
        const glm::vec3 pos = origin + glm::vec3(std::cos(a) * r, 0, std::sin(a) * r);
        const float speed = startSpeed * (0.7f + 0.6f * Random01());
        _particles.push_back({pos, dir * speed, 0.0f, startLifetime * (0.8f + 0.4f * Random01()), startSize});
    }
}

void ParticleEffect::Simulate(float dt) {
    if (dt <= 0) return;
    if (_emitting) {
        _elapsed += dt;
        // Carries fractions between frames: 20 per second at 0.016 s adds 0.32, so the fourth
        // frame reaches 1.28, emits one and keeps 0.28.
        _emitDebt += emissionRate * dt;
        const int n = static_cast<int>(_emitDebt);
        _emitDebt -= static_cast<float>(n);
        Emit(n);
        if (!loop && _elapsed >= duration) _emitting = false;
    }
    for (auto& p : _particles) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });
}

glm::vec4 ParticleEffect::ColorAt(const Particle& p) const {
    // A zero lifetime counts as fully aged, which avoids dividing by zero.
    const float t = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
    return glm::mix(startColor, endColor, t);
}

float ParticleEffect::SizeAt(const Particle& p) const {
    const float t = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
    return p.size * glm::mix(1.0f, endSizeFactor, t);
}
