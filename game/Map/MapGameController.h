#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"
#include "engine/UI/Canvas.h"
#include "game/Core/Events/CustomEventArgs.h"
#include "game/Core/Events/EventArgs.h"
#include "game/Map/UI/PlayerUpgradesType.h"
#include "game/Map/UI/VO/PlayerUpgradeVO.h"

namespace DI {
class Container;
}
namespace Olvan::Core::Events {
class EventManager;
}
namespace Olvan::Core::Fx {
class OneShotFXManager;
}
namespace Olvan::Core::Popup {
class PopupManager;
}
namespace Olvan::Core::Score {
class ScoreController;
}
namespace Olvan::Core::SFX {
class SFXManager;
}
namespace Olvan::Map::Agent {
class AgentsManager;
}
namespace Olvan::Map::Player {
class PlayerConfig;
class PlayerSharedState;
}  // namespace Olvan::Map::Player
namespace Olvan::Map::Task {
class TaskGlobalManager;
class TaskStorage;
}  // namespace Olvan::Map::Task
namespace Olvan::Map::Tips {
class TipsManager;
}

namespace Olvan::Map {

// The map scene's referee: it owns no game data, it listens on the bus and calls the services
// that must react, in the order that keeps money, orders and vehicles consistent.
class MapGameController : public Engine::Component {
  public:
    using StringArgs = Core::Events::CustomEventArgs<std::string>;
    using UpgradeArgs = Core::Events::CustomEventArgs<UI::PlayerUpgradeVO>;

    // The screen layer the pointer is read through for the upgrade's coin burst.
    Engine::Ref<Engine::Canvas> uiCamera;

    void Inject(DI::Container& container) override;
    // Subscribes before any component's first frame, so it hears the first orders.
    void Awake() override;
    void OnDestroy() override;
    // Developer keys: Space starts the orders, P shows the question popup.
    void Update() override;

    void OnTaskCompleted(Engine::Object* sender, StringArgs* e);
    void OnTaskExpired(Engine::Object* sender, StringArgs* e);
    void OnTaskCreated(Engine::Object* sender, Core::Events::EventArgs* e);
    void OnTipsClicked(Engine::Object* sender, Core::Events::EventArgs* e);
    void OnPlayerUpgrade(Engine::Object* sender, UpgradeArgs* e);
    void OnAddDistrict(Engine::Object* sender, Core::Events::EventArgs* e);

  private:
    void FillUpgradeDictionary();
    void PlayPayment(const Engine::Vector3& position, const std::string& text);

    Agent::AgentsManager* _agentsManager = nullptr;
    Task::TaskGlobalManager* _taskManager = nullptr;
    Task::TaskStorage* _taskStorage = nullptr;
    Core::Score::ScoreController* _score = nullptr;
    Core::Events::EventManager* _eventManager = nullptr;
    Core::Fx::OneShotFXManager* _oneShotFXManager = nullptr;
    Tips::TipsManager* _tipsManager = nullptr;
    Player::PlayerSharedState* _playerSharedState = nullptr;
    Core::Popup::PopupManager* _popupManager = nullptr;
    Core::SFX::SFXManager* _sfxManager = nullptr;
    const Player::PlayerConfig* _playerConfig = nullptr;
    std::map<UI::PlayerUpgradesType, std::function<void()>> _playerUpgradeDictionary;
    bool _subscribed = false;
};

}  // namespace Olvan::Map
