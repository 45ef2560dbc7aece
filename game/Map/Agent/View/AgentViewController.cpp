/*
 * Sets up a vehicle's look on waking and keeps its trail in step with the player's speed level.
 * Inject must run before Awake, which needs the event manager to subscribe and the config and
 * shared state to test the trail. Upgrade events then repeat that test until OnDestroy.
 */
#include "game/Map/Agent/View/AgentViewController.h"

#include "engine/DI/Container.h"
#include "game/Core/Events/EventManager.h"
#include "game/Core/Utils/RandomUtils.h"
#include "game/Map/MapGameEvents.h"
#include "game/Map/Player/Config/PlayerConfig.h"
#include "game/Map/Player/Config/PlayerSharedState.h"

namespace Olvan::Map::Agent {

void AgentViewController::Inject(DI::Container& container) {
    _eventManager = &container.Resolve<Core::Events::EventManager>();
    _config = &container.Resolve<Player::PlayerConfig>();
    _playerSharedState = &container.Resolve<Player::PlayerSharedState>();
}

void AgentViewController::Awake() {
    Init();
    if (_eventManager) {
        _eventManager->Subscribe(MapGameEvents::PLAYER_UPGRADED, this, &AgentViewController::OnPlayerUpgrade);
        _subscribed = true;
    }
    // The event covers only later upgrades, so the level already reached is tested here.
    UpdateTrail();
}

// The flag limits this to a subscription Awake really made, and clearing it makes a second call
// harmless.
void AgentViewController::OnDestroy() {
    if (_subscribed && _eventManager)
        _eventManager->Unsubscribe(MapGameEvents::PLAYER_UPGRADED, this,
                                   &AgentViewController::OnPlayerUpgrade);
    _subscribed = false;
}

void AgentViewController::Init() {
    InventoryItemAvailable(false);
    SelectRandomBody();
}

void AgentViewController::SelectRandomBody() {
    const int count = static_cast<int>(_bodyPictures.size());
    // Without pictures the index keeps its value and no range ending at -1 is asked for.
    if (count == 0)
        return;
    _bodyIndex = Core::Utils::RandomUtils::Random(0, count - 1);
    if (Engine::SpriteRenderer* renderer = _bodyRenderer.Get())
        renderer->SetSprite(_bodyPictures[static_cast<size_t>(_bodyIndex)]);
}

void AgentViewController::UpdateTrail() {
    AgentTrail* trail = _agentTrail.Get();
    if (!trail || !_config || !_playerSharedState)
        return;
    // The threshold itself counts: with 5 configured, level 4 turns the trail off and level 5
    // turns it on.
    trail->SetActive(_playerSharedState->PlayerSpeedLevel >= _config->agentLevelTrailActivate);
}

void AgentViewController::OnPlayerUpgrade(Engine::Object*, Core::Events::EventArgs*) {
    UpdateTrail();
}

void AgentViewController::InventoryItemAvailable(bool isAvailable) {
    if (Engine::GameObject* item = _inventoryItem.Get())
        item->SetActive(isAvailable);
}

}  // namespace Olvan::Map::Agent
