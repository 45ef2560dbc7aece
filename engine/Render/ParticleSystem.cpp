#include "engine/Render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/Core/GameObject.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Core/Time.h"
#include "engine/Core/Transform.h"
#include "engine/Math/Mathf.h"
#include "engine/Random/Random.h"
#include "engine/Render/IParticleSystemStoppedHandler.h"

namespace Engine {

namespace {
float RangeOf(Vector2 r) {
    return r.x == r.y ? r.x : Random::Range(std::min(r.x, r.y), std::max(r.x, r.y));
}
// More than this many particles in one step means a broken setting (a rate of a million);
// the cap keeps a frame from stalling.
constexpr int kMaxEmitPerStep = 10000;
}  // namespace

void ParticleSystem::Play() {
    if (_playing && _emitting)
        return;
    _playing = true;
    _emitting = true;
    _time = 0.0f;
    _rateCarry = 0.0f;
    _firstStep = true;
    if (_particles.capacity() < static_cast<size_t>(std::max(maxParticles, 0)))
        _particles.reserve(static_cast<size_t>(std::max(maxParticles, 0)));
}

void ParticleSystem::Stop(bool clear) {
    if (!_playing) {
        if (clear)
            _particles.clear();
        return;
    }
    _emitting = false;
    if (clear)
        _particles.clear();
    FinishIfDone();
}

void ParticleSystem::Emit(int count) {
    count = std::min(count, kMaxEmitPerStep);
    for (int i = 0; i < count; ++i)
        EmitOne();
}

void ParticleSystem::EmitOne() {
    if (static_cast<int>(_particles.size()) >= maxParticles)
        return;
    const Transform* t = transform();
    float turn = t->eulerAngles().z;
    float angle = (direction + turn + Random::Range(-0.5f, 0.5f) * spread) * Mathf::Deg2Rad;
    Vector3 dir{std::cos(angle), std::sin(angle), 0.0f};
    Vector3 origin = t->position();
    if (radius > 0.0f) {
        float a = Random::Range(0.0f, 2.0f * Mathf::PI);
        float r = radius * std::sqrt(Random::value());
        origin += Vector3{std::cos(a) * r, std::sin(a) * r, 0.0f};
    }
    Particle p;
    p.position = origin;
    p.velocity = dir * RangeOf(startSpeed);
    p.lifetime = std::max(RangeOf(startLifetime), 1e-4f);
    p.startSize = RangeOf(startSize);
    p.size = p.startSize * sizeOverLifetime.x;
    p.startColor = startColor;
    p.color = startColor * colorOverLifetime.Evaluate(0.0f);
    _particles.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (!std::isfinite(dt) || dt <= 0.0f) {
        FinishIfDone();
        return;
    }
    // Age and move what is out first, so particles born this step start at their origin.
    const Vector3 g{gravity.x, gravity.y, 0.0f};
    // Size and colour only feed the picture: while nobody looks they wait, and the first step
    // after somebody does brings them up to date. Ages, motion and births run as always.
    const bool shown = !gameObject() || gameObject()->scene()->runtime().presenting();
    size_t kept = 0;
    for (size_t i = 0; i < _particles.size(); ++i) {
        Particle p = _particles[i];
        p.age += dt;
        if (p.age >= p.lifetime)
            continue;
        p.velocity += g * dt;
        p.position += p.velocity * dt;
        if (shown) {
            float life = p.age / p.lifetime;
            p.size = p.startSize * Mathf::Lerp(sizeOverLifetime.x, sizeOverLifetime.y, life);
            p.color = p.startColor * colorOverLifetime.Evaluate(life);
        }
        _particles[kept++] = p;
    }
    _particles.resize(kept);

    if (_emitting) {
        float cycle = duration > 0.0f ? duration : 1e-3f;
        float from = _time, to = _time + dt;
        int budget = kMaxEmitPerStep;
        // Walk the step one cycle at a time so a long step of a looping system still fires
        // each cycle's bursts.
        while (_emitting && budget > 0) {
            float end = std::min(to, cycle);
            for (const Burst& b : bursts) {
                bool inside = (_firstStep ? b.time >= from : b.time > from) && b.time <= end;
                if (inside && b.time <= cycle) {
                    int n = std::min(std::max(b.count, 0), budget);
                    Emit(n);
                    budget -= n;
                }
            }
            _firstStep = false;
            if (rateOverTime > 0.0f) {
                _rateCarry += rateOverTime * (end - from);
                int n = static_cast<int>(std::min(std::floor(_rateCarry), static_cast<float>(budget)));
                _rateCarry -= static_cast<float>(n);
                Emit(n);
                budget -= n;
            }
            if (to < cycle) {
                _time = to;
                break;
            }
            if (!looping) {
                _time = cycle;
                _emitting = false;
                break;
            }
            to -= cycle;
            from = 0.0f;
            _firstStep = true;
            _time = 0.0f;
            if (to <= 0.0f)
                break;
        }
    }
    FinishIfDone();
}

void ParticleSystem::FinishIfDone() {
    if (!_playing || _emitting || !_particles.empty())
        return;
    _playing = false;
    // Stop once, then tell: a handler may Play again or destroy the object.
    if (onStopped) {
        auto callback = onStopped;
        callback();
    }
    if (!gameObject())
        return;
    for (const auto& c : gameObject()->components())
        if (!c->IsDestroyed())
            if (auto* h = dynamic_cast<IParticleSystemStoppedHandler*>(c.get()))
                h->OnParticleSystemStopped();
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    if (playOnAwake)
        Play();
}

void ParticleSystem::OnDisable() {
    Renderer::OnDisable();
    // Switched off mid-effect: gone at once and quietly, as the whole object went away.
    _particles.clear();
    _playing = false;
    _emitting = false;
}

void ParticleSystem::Update() {
    Simulate(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

}  // namespace Engine
