#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/Math/Vector2.h"
#include "engine/Math/Vector3.h"
#include "engine/Render/Color.h"
#include "engine/Render/Gradient.h"
#include "engine/Render/Renderer.h"
#include "engine/Render/Sprite.h"

namespace Engine {

// A simple emitter simulated in the model on game time (its Update), so a headless run puts
// every particle where a windowed run would. Draws come from Engine::Random.
class ParticleSystem : public Renderer {
  public:
    struct Particle {
        Vector3 position;  // world space
        Vector3 velocity;  // world units per second
        float age = 0.0f;
        float lifetime = 1.0f;
        float startSize = 0.1f;
        float size = 0.1f;  // after sizeOverLifetime
        Color startColor;
        Color color;  // after colorOverLifetime
    };
    struct Burst {
        float time = 0.0f;  // seconds into the cycle
        int count = 10;
    };

    ParticleSystem() : Renderer(RendererKind::Particles) {}

    // -- main
    float duration = 1.0f;  // one emission cycle, seconds
    bool looping = false;
    bool playOnAwake = true;            // plays whenever the object becomes active
    Vector2 startLifetime{1.0f, 1.0f};  // random between x and y
    Vector2 startSpeed{2.0f, 2.0f};
    Vector2 startSize{0.1f, 0.1f};
    Color startColor = Color::white();
    Vector2 gravity{0.0f, 0.0f};  // world units per second squared
    int maxParticles = 500;
    // Real time instead of game time (effects on a paused screen).
    bool useUnscaledTime = false;

    // -- emission
    float rateOverTime = 10.0f;  // particles per second while emitting
    std::vector<Burst> bursts;

    // -- shape: particles leave from a circle around the object, heading `direction` degrees
    // (0 = +x, 90 = up, turned with the object) give or take half of `spread`.
    float radius = 0.0f;
    float direction = 90.0f;
    float spread = 360.0f;

    // -- over lifetime
    Vector2 sizeOverLifetime{1.0f, 1.0f};  // size multiplier at birth (x) and at death (y)
    Gradient colorOverLifetime;            // multiplied with the start colour

    // Texture of a particle; none draws a round dot.
    std::shared_ptr<Sprite> sprite;

    // Runs once each time the system has stopped and every particle is gone, before the
    // OnParticleSystemStopped handlers on the object.
    std::function<void()> onStopped;

    void Play();
    // Stops emitting; particles already out live their lives unless `clear`.
    void Stop(bool clear = false);
    void Clear() { _particles.clear(); }
    // Emits now, whether or not the system is playing.
    void Emit(int count);
    // Advances by `dt` seconds (what Update does each frame).
    void Simulate(float dt);

    // From Play until it has stopped and its last particle is gone.
    bool isPlaying() const { return _playing; }
    bool isEmitting() const { return _emitting; }
    bool isStopped() const { return !_playing; }
    bool IsAlive() const { return _emitting || !_particles.empty(); }
    int particleCount() const { return static_cast<int>(_particles.size()); }
    const std::vector<Particle>& particles() const { return _particles; }
    // Seconds into the current cycle.
    float time() const { return _time; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void EmitOne();
    void FinishIfDone();

    std::vector<Particle> _particles;
    float _time = 0.0f;
    float _rateCarry = 0.0f;
    bool _playing = false;
    bool _emitting = false;
    bool _firstStep = false;
};

}  // namespace Engine
