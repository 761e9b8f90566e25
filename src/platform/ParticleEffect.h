// A burst or stream of small camera-facing quads (coin sparkles, dust, smoke).
#pragma once
#include <cstdint>
#include <vector>
#include <glm/glm.hpp>
#include "platform/Component.h"

class ParticleEffect : public Component {
public:
    // One live particle, in world space.
    struct Particle {
        glm::vec3 position;
        glm::vec3 velocity;
        float age;
        float lifetime;
        float size;
    };

    bool playOnAwake = false;
    bool loop = false;
    // Seconds a non-looping effect keeps emitting.
    float duration = 1.0f;
    // Particles per second while emitting, plus a burst at each Play.
    float emissionRate = 20.0f;
    int burstCount = 0;
    int maxParticles = 200;
    float startLifetime = 1.0f;
    float startSpeed = 2.0f;
    float startSize = 0.2f;
    // Size at the end of life as a fraction of the start size.
    float endSizeFactor = 0.3f;
    glm::vec4 startColor{1.0f, 0.9f, 0.4f, 1.0f};
    glm::vec4 endColor{1.0f, 0.9f, 0.4f, 0.0f};
    glm::vec3 gravity{0.0f, -4.0f, 0.0f};
    // Particles start within this radius of the object and fly out upwards in a cone.
    float shapeRadius = 0.2f;
    float spreadAngle = 35.0f;

    void Play();
    void Stop(bool clear = false);
    void Clear() { _particles.clear(); }
    bool isPlaying() const { return _emitting || !_particles.empty(); }
    bool isEmitting() const { return _emitting; }
    const std::vector<Particle>& particles() const { return _particles; }
    glm::vec4 ColorAt(const Particle& p) const;
    float SizeAt(const Particle& p) const;

    void Awake() override;
    void Update() override;
    // Advances the effect by dt seconds (Update uses the frame time).
    void Simulate(float dt);

private:
    void Emit(int count);
    float Random01();

    std::vector<Particle> _particles;
    bool _emitting = false;
    float _elapsed = 0;
    float _emitDebt = 0;
    // Looks only: a private generator keeps the game's seeded randomness untouched.
    std::uint32_t _seed = 0x9E3779B9u;
};
