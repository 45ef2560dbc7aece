#pragma once

#include <cstdint>

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"
#include "engine/Render/Color.h"
#include "game/Windows/GlobalMapWindow/RegionState.h"

namespace Engine {
class Image;
}

namespace Olvan::Windows {

class RegionIconsManager;

// One region on the global map, its shape tinted by its state.
class Region : public Engine::Component {
  public:
    int32_t Id() const { return _id; }
    RegionState State() const { return _state; }
    void SetState(RegionState state);
    void Init(RegionState state) { SetState(state); }

    void UpdateView();

    // Designer values.
    void SetId(int32_t id) { _id = id; }
    void SetView(Engine::Image* regionImage, RegionIconsManager* icons);
    void SetColors(Engine::Color locked, Engine::Color active, Engine::Color completed);
    // The tint a state shows: opaque red for a state the map does not know.
    Engine::Color ColorFor(RegionState state) const;

  private:
    int32_t _id = 0;
    Engine::Ref<RegionIconsManager> _regionIconsManager;
    Engine::Ref<Engine::Image> _regionImage;
    Engine::Color _activeColor = Engine::Color::white();
    Engine::Color _completedColor = Engine::Color::white();
    Engine::Color _lockedColor = Engine::Color::white();
    RegionState _state = RegionState::LOCKED;
};

}  // namespace Olvan::Windows
