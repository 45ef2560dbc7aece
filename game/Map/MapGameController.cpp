/*
 * Turns events from the scene's bus into calls on the score, order, vehicle, tip and effect
 * services. Injection must come before Awake, which subscribes the handlers only if it finds the
 * event manager; OnDestroy undoes the same pairs. A completed order passes from lookup to reward,
 * effects, deletion and a fresh order, an expired one from deletion to interruption and
 * reassignment. An upgrade passes from kind check to price check, payment, level, effect and
 * finally its own event.
 */
#include "game/Map/MapGameController.h"

#include "engine/Core/Transform.h"
#include "engine/DI/Container.h"
#include "engine/Input/Input.h"
#include "engine/Log/Log.h"
#include "game/Configs/SFX/SFXType.h"
#include "game/Core/Events/EventManager.h"
#include "game/Core/Fx/OneShotFXManager.h"
#include "game/Core/Popup/PopupManager.h"
#include "game/Core/SFX/SFXManager.h"
#include "game/Core/Score/ScoreController.h"
#include "game/Map/Agent/AgentTaskController.h"
#include "game/Map/Agent/AgentsManager.h"
#include "game/Map/Districts/IDistrictPrice.h"
#include "game/Map/MapGameEvents.h"
#include "game/Map/Player/Config/PlayerConfig.h"
#include "game/Map/Player/Config/PlayerSharedState.h"
#include "game/Map/Storages/TaskStorage.h"
#include "game/Map/Tasks/TaskGlobalManager.h"
#include "game/Map/Tips/TipsController.h"
#include "game/Map/Tips/TipsManager.h"

namespace Olvan::Map {

using UI::PlayerUpgradesType;

// Each pointer is tested before it is called through, so one left null drops the reactions that
// need it and leaves the others working.
void MapGameController::Inject(DI::Container& container) {
    _agentsManager = container.TryResolve<Agent::AgentsManager>();
    _taskManager = container.TryResolve<Task::TaskGlobalManager>();
    _taskStorage = container.TryResolve<Task::TaskStorage>();
    _score = container.TryResolve<Core::Score::ScoreController>();
    _eventManager = container.TryResolve<Core::Events::EventManager>();
    _oneShotFXManager = container.TryResolve<Core::Fx::OneShotFXManager>();
    _tipsManager = container.TryResolve<Tips::TipsManager>();
    _playerSharedState = container.TryResolve<Player::PlayerSharedState>();
    _popupManager = container.TryResolve<Core::Popup::PopupManager>();
    _sfxManager = container.TryResolve<Core::SFX::SFXManager>();
    _playerConfig = container.TryResolve<Player::PlayerConfig>();
}

// Maps an upgrade kind to the effect bought with it. A new kind needs an entry here and a case in
// OnPlayerUpgrade's switch: without the entry the purchase is refused, without the case it is paid
// for but raises no level. try_emplace keeps an existing entry, so a second call changes nothing.
void MapGameController::FillUpgradeDictionary() {
    // Looked up at run time, so a manager replaced or gone is never called through a stale pointer.
    Engine::Ref<MapGameController> self(this);
    _playerUpgradeDictionary.try_emplace(PlayerUpgradesType::VEHICLE, [self] {
        if (self && self->_agentsManager)
            self->_agentsManager->CreateAgents();
    });
    _playerUpgradeDictionary.try_emplace(PlayerUpgradesType::SPEED, [self] {
        if (self && self->_agentsManager)
            self->_agentsManager->IncreaseAgentSpeed();
    });
    _playerUpgradeDictionary.try_emplace(PlayerUpgradesType::INCOME, [self] {
        if (self && self->_taskManager)
            self->_taskManager->IncreaseIncome();
    });
}

void MapGameController::Awake() {
    // Filled before the early return below, so the effects exist even without an event manager or
    // when already subscribed.
    FillUpgradeDictionary();
    if (!_eventManager || _subscribed)
        return;
    _eventManager->Subscribe(MapGameEvents::TASK_COMPLETED, this, &MapGameController::OnTaskCompleted);
    _eventManager->Subscribe(MapGameEvents::TASK_EXPIRED, this, &MapGameController::OnTaskExpired);
    _eventManager->Subscribe(MapGameEvents::TASK_CREATED, this, &MapGameController::OnTaskCreated);
    // A refreshed vehicle and a new order need the same answer, another attempt to match orders
    // with vehicles, so both events share one handler.
    _eventManager->Subscribe(MapGameEvents::AGENT_REFRESHED, this, &MapGameController::OnTaskCreated);
    _eventManager->Subscribe(MapGameEvents::TIPS_CLICKED, this, &MapGameController::OnTipsClicked);
    _eventManager->Subscribe(MapGameEvents::BOTTOM_UI_BUTTON_CLICKED, this,
                             &MapGameController::OnPlayerUpgrade);
    // VIDEO_ADD_DISTRICT has no handler here, so only ADD_DISTRICT takes goods through this class.
    _eventManager->Subscribe(MapGameEvents::ADD_DISTRICT, this, &MapGameController::OnAddDistrict);
    _subscribed = true;
}

// Must mirror Awake pair by pair, the shared OnTaskCreated handler included; a pair left out would
// leave the bus holding a handler of a destroyed component.
void MapGameController::OnDestroy() {
    if (!_eventManager || !_subscribed)
        return;
    _eventManager->Unsubscribe(MapGameEvents::TASK_COMPLETED, this, &MapGameController::OnTaskCompleted);
    _eventManager->Unsubscribe(MapGameEvents::TASK_EXPIRED, this, &MapGameController::OnTaskExpired);
    _eventManager->Unsubscribe(MapGameEvents::TASK_CREATED, this, &MapGameController::OnTaskCreated);
    _eventManager->Unsubscribe(MapGameEvents::AGENT_REFRESHED, this, &MapGameController::OnTaskCreated);
    _eventManager->Unsubscribe(MapGameEvents::TIPS_CLICKED, this, &MapGameController::OnTipsClicked);
    _eventManager->Unsubscribe(MapGameEvents::BOTTOM_UI_BUTTON_CLICKED, this,
                               &MapGameController::OnPlayerUpgrade);
    _eventManager->Unsubscribe(MapGameEvents::ADD_DISTRICT, this, &MapGameController::OnAddDistrict);
    _subscribed = false;
}

void MapGameController::Update() {
    if (Engine::Input::GetKeyDown(Engine::KeyCode::Space) && _taskManager)
        _taskManager->RunStart();
    if (Engine::Input::GetKeyDown(Engine::KeyCode::P) && _popupManager)
        _popupManager->ShowPopup(Core::Popup::PopupType::Question);
}

// Effects only: the callers have already added the goods, so a missing effects manager costs
// nothing but the show.
void MapGameController::PlayPayment(const Engine::Vector3& position, const std::string& text) {
    if (!_oneShotFXManager)
        return;
    _oneShotFXManager->PlayFloatingMessage(position, text);
    _oneShotFXManager->PlayMoneySpread(position);
}

void MapGameController::OnTaskCompleted(Engine::Object* sender, StringArgs* e) {
    if (!e)
        return;
    // Null when the sender is not a vehicle's task controller. The reward is still evaluated and
    // added then, but with no position to show it at, the payment effects and the tip are skipped.
    auto* vehicle = dynamic_cast<Task::AgentTaskController*>(sender);
    const std::string id = e->Data;
    Engine::Log::Info("Completed task: " + id);
    Task::TaskVOPtr task = _taskStorage ? _taskStorage->GetActiveTask(id) : nullptr;
    if (!task) {
        // Paid already or expired on the way: there is nothing to pay for.
        Engine::Log::Warning("Completed task " + id + " is not among the active orders; nothing is paid");
    } else if (_taskManager && _score) {
        // Evaluated while the order is still stored; the deletion comes after the payment.
        const Core::Score::GoodsRewardVO reward = _taskManager->EvaluateTaskReward(*task, vehicle);
        _score->AddGoods(reward, true);
        if (vehicle) {
            const Engine::Vector3 position = vehicle->transform()->position();
            PlayPayment(position, reward.ConvertToString());
            if (_tipsManager)
                _tipsManager->TryGenerateTip(position);
        }
    }
    // Runs for unpaid orders too. The old order is deleted before a new one is tried, so
    // TryCreateTask does not run with the finished order still in storage.
    if (_taskStorage)
        _taskStorage->DeleteTask(id);
    if (_taskManager)
        _taskManager->TryCreateTask();
}

void MapGameController::OnTaskExpired(Engine::Object*, StringArgs* e) {
    if (!e)
        return;
    const std::string id = e->Data;
    if (_taskStorage)
        _taskStorage->DeleteTask(id);
    // The order has left storage before its vehicle is interrupted, and the next assignment comes
    // last, so it runs after both steps.
    if (_agentsManager) {
        _agentsManager->InterruptTaskCompletion(id);
        _agentsManager->ProcessNextTask();
    }
}

void MapGameController::OnTaskCreated(Engine::Object*, Core::Events::EventArgs*) {
    if (_agentsManager)
        _agentsManager->ProcessNextTask();
}

void MapGameController::OnTipsClicked(Engine::Object* sender, Core::Events::EventArgs*) {
    auto* tip = dynamic_cast<Tips::TipsController*>(sender);
    if (!tip || !_score)
        return;
    // Read once, so the amount added and the amount shown are the same.
    const Core::Score::GoodsRewardVO goods = tip->GetReward();
    _score->AddGoods(goods, true);
    PlayPayment(tip->transform()->position(), goods.ConvertToString());
}

void MapGameController::OnPlayerUpgrade(Engine::Object*, UpgradeArgs* e) {
    if (!e || !_score)
        return;
    const UI::PlayerUpgradeVO& data = e->Data;
    // The kind is looked up before any goods move, so a refusal here or at the price check below
    // leaves score, levels and vehicles untouched.
    auto action = _playerUpgradeDictionary.find(data.type);
    // An unknown kind would take the money and give nothing back.
    if (action == _playerUpgradeDictionary.end()) {
        Engine::Log::Warning("MapGameController: an upgrade of an unknown kind is refused");
        return;
    }
    if (!_score->HasEnoughGoods(data.price))
        return;
    _score->RemoveGoods(data.price, true);
    if (_playerSharedState) {
        // Only a VEHICLE upgrade also raises the order limit, and does so before its effect
        // creates vehicles: goods taken, level raised, limit raised, then CreateAgents. A SPEED
        // upgrade goes from the level straight to IncreaseAgentSpeed.
        switch (data.type) {
            case PlayerUpgradesType::VEHICLE:
                _playerSharedState->AddPlayerLevel(PlayerUpgradesType::VEHICLE);
                if (_taskManager)
                    _taskManager->IncreaseTaskLimit();
                break;
            case PlayerUpgradesType::SPEED:
                _playerSharedState->AddPlayerLevel(PlayerUpgradesType::SPEED);
                break;
            case PlayerUpgradesType::INCOME:
                _playerSharedState->AddPlayerLevel(PlayerUpgradesType::INCOME);
                break;
        }
    }
    // The level is already raised, so the effect sees the new one.
    if (action->second)
        action->second();
    // The pointer is converted through the UI canvas to place the burst; with no canvas the burst
    // is skipped and the purchase stands.
    if (_oneShotFXManager)
        if (Engine::Canvas* canvas = uiCamera.Get())
            _oneShotFXManager->PlayMoneyExplosion(canvas->ScreenToWorldPoint(Engine::Input::mousePosition()));
    if (_sfxManager)
        _sfxManager->Play(Configs::SFXType::UPGRADE);
    // Published last, so listeners find the goods taken and the level and effect already applied.
    if (_eventManager)
        _eventManager->Publish(MapGameEvents::PLAYER_UPGRADED, this);
}

void MapGameController::OnAddDistrict(Engine::Object* sender, Core::Events::EventArgs*) {
    // A cast across to an interface: it succeeds only when the sender's class also implements
    // IDistrictPrice, and any other sender is ignored.
    auto* price = dynamic_cast<Districts::IDistrictPrice*>(sender);
    if (!price || !_score)
        return;
    _score->RemoveGoods(price->Price(), true);
}

}  // namespace Olvan::Map
