#pragma once

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"
#include "engine/Render/TrailRenderer.h"

namespace Olvan::Map::Agent {

// The vehicle's trail, switched on and off by its segment lifetime: a lifetime of 0 draws
// nothing.
class AgentTrail : public Engine::Component {
  public:
    static constexpr float TRAIL_OFF_TIME = 0.0f;

    void SetLifetime(float seconds) { _lifetime = seconds; }
    float lifetime() const { return _lifetime; }

    bool Active() const;
    void SetActive(bool active);

    void Awake() override;

  private:
    Engine::TrailRenderer* Trail() const;

    float _lifetime = 0.35f;
    mutable Engine::Ref<Engine::TrailRenderer> _trail;
};

}  // namespace Olvan::Map::Agent
