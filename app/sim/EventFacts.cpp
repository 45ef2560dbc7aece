/*
 * Works out what a bus event means in money and progress, and puts it into words. The event's name
 * picks the kind; the payload, the sender and the attached map then fill in the details they can,
 * and a detail that can't be had stays unset. Events have to be read in the order they are
 * published, because an upgrade request is remembered to explain the upgrade that follows it. The
 * wording step looks at the filled facts alone and gives shorter or empty text where one is unset.
 */
#include "app/sim/EventFacts.h"

#include "app/sim/MapProbe.h"
#include "game/Core/Events/CustomEventArgs.h"
#include "game/Core/Score/GoodsType.h"
#include "game/Core/Score/ScoreController.h"
#include "game/Map/Agent/AgentTaskController.h"
#include "game/Map/Districts/IDistrictPrice.h"
#include "game/Map/MapGameEvents.h"
#include "game/Map/Storages/TaskStorage.h"
#include "game/Map/Tasks/TaskGlobalManager.h"
#include "game/Map/Tips/TipsController.h"
#include "game/Map/UI/VO/PlayerUpgradeVO.h"

namespace Sim {

namespace {

using Olvan::Core::Events::CustomEventArgs;
using Olvan::Map::MapGameEvents;

std::string Amount(const Olvan::Core::Score::GoodsRewardVO& goods) {
    return std::to_string(goods.value) + " " + std::string(Olvan::Core::Score::GoodsTypeName(goods.type));
}

}  // namespace

std::string DistrictName(Olvan::Map::Districts::DistrictType type) {
    using Olvan::Map::Districts::DistrictType;
    switch (type) {
        case DistrictType::FIRST:
            return "FIRST";
        case DistrictType::SECOND:
            return "SECOND";
        case DistrictType::THIRD:
            return "THIRD";
        case DistrictType::FOURTH:
            return "FOURTH";
    }
    // A value that matches no enumerator leaves the switch and shows its number, so the log still
    // tells two such values apart.
    return "DistrictType(" + std::to_string(static_cast<int32_t>(type)) + ")";
}

EventFacts EventReader::Read(std::string_view name, const Olvan::Core::Events::EventArgs* args,
                             Engine::Object* sender) {
    EventFacts facts;
    if (name == MapGameEvents::TASK_CREATED) {
        facts.kind = EventFacts::Kind::OrderCreated;
    } else if (name == MapGameEvents::TASK_COMPLETED) {
        facts.kind = EventFacts::Kind::Delivery;
        // The controller pays an order that is still active, by the rule below, at the
        // vehicle's place now; an order paid already or expired on the way pays nothing.
        auto* id = dynamic_cast<const CustomEventArgs<std::string>*>(args);
        auto* vehicle = dynamic_cast<const Olvan::Map::Task::AgentTaskController*>(sender);
        auto* tasks = _map ? _map->tasks() : nullptr;
        auto* rewards = _map ? _map->taskManager() : nullptr;
        // The amount stays unset when the order is no longer active, or no map is attached;
        // Describe then says "paid nothing".
        if (id && tasks && rewards)
            if (Olvan::Map::Task::TaskVOPtr task = tasks->GetActiveTask(id->Data))
                facts.amount = rewards->EvaluateTaskReward(*task, vehicle);
    } else if (name == MapGameEvents::TASK_EXPIRED) {
        facts.kind = EventFacts::Kind::Expiry;
    } else if (name == MapGameEvents::TIPS_CLICKED) {
        facts.kind = EventFacts::Kind::Tip;
        if (auto* tip = dynamic_cast<const Olvan::Map::Tips::TipsController*>(sender))
            facts.amount = tip->GetReward();
    } else if (name == MapGameEvents::BOTTOM_UI_BUTTON_CLICKED) {
        facts.kind = EventFacts::Kind::UpgradeRequest;
        if (auto* u = dynamic_cast<const CustomEventArgs<Olvan::Map::UI::PlayerUpgradeVO>*>(args)) {
            // Kept past this call: the PLAYER_UPGRADED branch takes the upgrade's type from here
            // and not from its own payload.
            facts.upgrade = _requested = u->Data.type;
            facts.amount = u->Data.price;
        }
    } else if (name == MapGameEvents::PLAYER_UPGRADED) {
        // Published from inside the handling of the request, after the payment and the level.
        facts.kind = EventFacts::Kind::Upgraded;
        facts.upgrade = _requested;
        if (_requested && _map) {
            facts.level = _map->Level(*_requested);
            // Read after the level went up, so this is the price of the level after the new one.
            // Where there is none, balanceAfter stays 0 and Describe leaves the balance out.
            facts.amount = _map->NextPrice(*_requested);
            // Paid in the currency the next level asks for too: the button's own.
            if (facts.amount)
                facts.balanceAfter = _map->Balance(facts.amount->type);
        }
    } else if (name == MapGameEvents::ADD_DISTRICT) {
        facts.kind = EventFacts::Kind::DistrictBought;
        if (auto* price = dynamic_cast<const Olvan::Map::Districts::IDistrictPrice*>(sender)) {
            facts.district = price->Type();
            facts.amount = price->Price();
            // The price is still to be paid when this event is seen: a balance of 500 and a price
            // of 120 give 380.
            const int64_t balance = _map ? _map->Balance(facts.amount->type) : 0;
            facts.balanceAfter = balance - facts.amount->value;
        }
    } else if (name == MapGameEvents::SCORE_UPDATED) {
        facts.kind = EventFacts::Kind::BalanceChanged;
        facts.wallet = dynamic_cast<const Olvan::Core::Score::ScoreController*>(sender);
    }
    return facts;
}

std::string EventReader::Describe(const EventFacts& facts) {
    using Kind = EventFacts::Kind;
    switch (facts.kind) {
        case Kind::Delivery:
            return facts.amount ? "paid " + Amount(*facts.amount) : "paid nothing";
        case Kind::Tip:
            return facts.amount ? "reward " + Amount(*facts.amount) : "";
        case Kind::Upgraded:
            if (!facts.upgrade)
                return "";
            // Without a next price the text ends after the level, as in "INCOME level 5", since
            // the balance's currency is known only from that price.
            return std::string(Olvan::Map::UI::PlayerUpgradesTypeName(*facts.upgrade)) + " level " +
                   std::to_string(facts.level) +
                   (facts.amount ? " balance " + std::to_string(facts.balanceAfter) + " next price " +
                                       Amount(*facts.amount)
                                 : "");
        case Kind::DistrictBought:
            if (!facts.district || !facts.amount)
                return "";
            return DistrictName(*facts.district) + " price " + Amount(*facts.amount) + " balance " +
                   std::to_string(facts.balanceAfter);
        case Kind::BalanceChanged: {
            // Being empty also tells the first currency from the rest: it alone gets the word
            // "balance", and later ones follow after a space.
            std::string out;
            if (facts.wallet)
                for (auto type : MapProbe::kGoods)
                    out += (out.empty() ? "balance " : " ") + std::to_string(facts.wallet->GetGoods(type)) +
                           " " + std::string(Olvan::Core::Score::GoodsTypeName(type));
            return out;
        }
        // An upgrade request ends up here although it can have an amount: EventLog::Describe
        // already writes its type and price from the payload.
        default:
            return "";
    }
}

}  // namespace Sim
