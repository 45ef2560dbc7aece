#pragma once

#include <memory>
#include <vector>

#include "engine/Core/Component.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Ref.h"
#include "engine/Render/SpriteRenderer.h"
#include "game/Core/Events/EventArgs.h"
#include "game/Map/Agent/View/AgentTrail.h"

namespace Olvan::Core::Events {
class EventManager;
}
namespace Olvan::Map::Player {
class PlayerConfig;
class PlayerSharedState;
}  // namespace Olvan::Map::Player

namespace Olvan::Map::Agent {

// A vehicle's look: its body picture (chosen once, at random, when the vehicle is made), the
// parcel it shows only while carrying one, and its trail, which comes on from the configured
// speed level and is re-tested after every upgrade.
class AgentViewController : public Engine::Component {
  public:
    void Inject(DI::Container& container) override;

    // Designer references.
    void SetInventoryItem(Engine::GameObject* item) { _inventoryItem = item; }
    // The body pictures to choose from, and where the chosen one is drawn on the map.
    void SetBodyPictures(std::vector<std::shared_ptr<Engine::Sprite>> pictures) {
        _bodyPictures = std::move(pictures);
    }
    void SetBodyRenderer(Engine::SpriteRenderer* body) { _bodyRenderer = body; }
    void SetAgentTrail(AgentTrail* trail) { _agentTrail = trail; }

    void Awake() override;
    void OnDestroy() override;

    void Init();
    void UpdateTrail();
    void OnPlayerUpgrade(Engine::Object* sender, Core::Events::EventArgs* e);
    void InventoryItemAvailable(bool isAvailable);

    Engine::GameObject* inventoryItem() const { return _inventoryItem.Get(); }
    // The body picture chosen; -1 before Init or without pictures.
    int bodyIndex() const { return _bodyIndex; }
    AgentTrail* agentTrail() const { return _agentTrail.Get(); }

  private:
    // The picture switcher's rule: uniform over the list without its last entry (the first of
    // a single one).
    void SelectRandomBody();

    Engine::Ref<Engine::GameObject> _inventoryItem;
    std::vector<std::shared_ptr<Engine::Sprite>> _bodyPictures;
    int _bodyIndex = -1;
    Engine::Ref<AgentTrail> _agentTrail;
    Engine::Ref<Engine::SpriteRenderer> _bodyRenderer;
    Core::Events::EventManager* _eventManager = nullptr;
    const Player::PlayerConfig* _config = nullptr;
    const Player::PlayerSharedState* _playerSharedState = nullptr;
    bool _subscribed = false;
};

}  // namespace Olvan::Map::Agent
