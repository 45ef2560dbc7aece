#include "game/Map/Agent/View/AgentTrail.h"

#include "engine/Core/GameObject.h"

namespace Olvan::Map::Agent {

void AgentTrail::Awake() {
    Trail();
}

Engine::TrailRenderer* AgentTrail::Trail() const {
    // Looked up on first use too: a sibling may ask before this component has woken.
    if (!_trail && gameObject())
        _trail = GetComponent<Engine::TrailRenderer>();
    return _trail.Get();
}

bool AgentTrail::Active() const {
    const Engine::TrailRenderer* trail = Trail();
    return trail && trail->time != 0.0f;
}

void AgentTrail::SetActive(bool active) {
    if (Engine::TrailRenderer* trail = Trail())
        trail->time = active ? _lifetime : TRAIL_OFF_TIME;
}

}  // namespace Olvan::Map::Agent
