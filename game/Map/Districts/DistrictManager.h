#pragma once

#include <functional>
#include <vector>

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"
#include "game/Core/Events/CustomEventArgs.h"
#include "game/Core/Events/EventArgs.h"
#include "game/Map/Districts/DistrictType.h"

namespace DI {
class Container;
}
namespace Olvan::Core::Events {
class EventManager;
}
namespace Olvan::Map::Configs {
class DistrictConfig;
}

namespace Olvan::Map::Districts {

class DistrictAreaManager;
class DistrictButtonManager;

// The districts' entry point on the map: opens the initial districts at scene start, and
// opens a bought district once its purchase button has faded away, or a district at once on
// the free developer shortcut.
class DistrictManager : public Engine::Component {
  public:
    // Run when a purchase button has finished disappearing, with its district.
    using OnButtonDisappear = std::function<void(DistrictType)>;

    void Inject(DI::Container& container) override;

    // After every component of the scene exists and the roads are built.
    void Start() override;
    void OnDestroy() override;

    void EventSubscribe();
    void Init();

    void OnAddDistrict(Engine::Object* sender, Core::Events::EventArgs* args);
    void OnScoreUpdated(Engine::Object* sender, Core::Events::EventArgs* args);
    void OnVideoAddDistrict(Engine::Object* sender, Core::Events::CustomEventArgs<DistrictType>* args);
    void OnButtonDisappearEnded(DistrictType type);

    DistrictAreaManager* areaManager() const { return _districtAreaManager.Get(); }
    DistrictButtonManager* buttonManager() const { return _districtButtonManager.Get(); }

  private:
    void RaiseButtonDisappear(DistrictType type);

    Engine::Ref<DistrictAreaManager> _districtAreaManager;
    Engine::Ref<DistrictButtonManager> _districtButtonManager;
    const Configs::DistrictConfig* _districtConfig = nullptr;
    Core::Events::EventManager* _eventManager = nullptr;
    std::vector<OnButtonDisappear> _onButtonDisappear;
    bool _subscribed = false;
};

}  // namespace Olvan::Map::Districts
