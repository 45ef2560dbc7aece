/*
 * Tests the running game after a frame against fixed rules on orders, balances, route lines, pool
 * sizes and live components. Check runs them all; the order rules, the costly part, are skipped
 * while the order lists and the vehicles' orders are the same as in the last frame that passed
 * them. Otherwise they run on ids packed into integers, or on text when an id is too long to pack.
 * Breaks go through Record, which keeps the first one of each rule and marks the frame.
 * SetBaseline has to come before Check, since the component bound builds on it.
 */
#include "app/sim/InvariantChecker.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "app/sim/MapProbe.h"
#include "engine/Core/Runtime.h"
#include "engine/Pools/PoolBase.h"
#include "game/Core/Score/GoodsType.h"
#include "game/Map/Agent/AgentTaskController.h"
#include "game/Map/Agent/AgentsManager.h"
#include "game/Map/Path/PathLinesManager.h"
#include "game/Map/Storages/TaskStorage.h"

namespace Sim {

namespace {

// A rule's place in this list is its bit in _seen, so the names must match the ones passed to
// Record.
constexpr const char* kRules[] = {"order_in_both_lists",      "active_order_vehicles", "negative_balance",
                                  "more_lines_than_vehicles", "pool_unbounded",        "objects_unbounded"};

uint32_t RuleBit(const char* check) {
    for (size_t i = 0; i < std::size(kRules); ++i)
        if (std::strcmp(kRules[i], check) == 0)
            return 1u << i;
    // Names not in the list share the top bit, so only the first of them to break would be kept.
    return 1u << 31;
}

// An order id as a number that is equal exactly when the ids are: its length in the top byte
// and its characters below, for ids of up to seven characters (marker instance ids are a few
// digits). None for a longer id, whose orders are then compared as text.
std::optional<uint64_t> ShortKey(std::string_view id) {
    if (id.size() > 7)
        return std::nullopt;
    // Byte by byte: a copy of a varying length into the key stalls the load that follows it.
    uint64_t key = 0;
    for (char c : id)
        key = (key << 8) | static_cast<uint8_t>(c);
    // "42" becomes 0x3432 and, with its length on top, 0x0200000000003432. Seven characters fill
    // the low 56 bits exactly, which is why longer ids are refused.
    return key | (static_cast<uint64_t>(id.size()) << 56);
}

}  // namespace

void InvariantChecker::SetBaseline(const Engine::Runtime& runtime) {
    _baseline = runtime.liveComponentCount();
}

// The frame is marked before _seen is looked at, so a rule that stays broken goes on counting
// frames while only its first break is kept with its details.
void InvariantChecker::Record(const char* check, std::string detail, int64_t frame, double gameSeconds) {
    _brokenThisFrame = true;
    const uint32_t bit = RuleBit(check);
    if (_seen & bit)
        return;
    _seen |= bit;
    _violations.push_back({frame, gameSeconds, check, std::move(detail)});
}

// Takes ids of any length, for when CheckOrdersByKey meets a long one. The two must apply the same
// rules, or the result would depend on how long the ids are.
void InvariantChecker::CheckOrdersByText(const Olvan::Map::Task::TaskStorage& storage,
                                         const Olvan::Map::Agent::AgentsManager* fleet, int64_t frame,
                                         double gameSeconds) {
    for (const auto& waiting : storage.availableTasks()) {
        if (waiting && storage.GetActiveTask(waiting->id))
            Record("order_in_both_lists", "order " + waiting->id + " is both waiting and being served", frame,
                   gameSeconds);
    }
    // Each vehicle's order once, sorted, so every served order is counted by a search.
    _carried.clear();
    if (fleet)
        for (const auto& agent : fleet->agents())
            if (agent)
                if (auto id = agent->TaskId())
                    _carried.push_back(*id);
    std::sort(_carried.begin(), _carried.end());
    for (const auto& active : storage.activeTasks()) {
        if (!active)
            continue;
        // The width of the range is the number of carriers: with "12", "12", "7" carried, order
        // "12" gives 2 and order "9" gives 0.
        const auto range = std::equal_range(_carried.begin(), _carried.end(), std::string_view(active->id));
        RecordCarriers(active->id, range.second - range.first, frame, gameSeconds);
    }
}

namespace {

// Whether a weak record and a list entry are the same record (or both none), without reading it.
bool SameRecord(const std::weak_ptr<const Olvan::Map::Task::TaskVO>& was,
                const Olvan::Map::Task::TaskVOPtr& is) {
    // Ownership is compared, so an expired weak record needs no locking. Its control block lives
    // as long as the weak pointer does, so a new order can't be mistaken for a dead one that sat
    // at the same address.
    return !was.owner_before(is) && !is.owner_before(was);
}

bool SameRecords(const std::vector<std::weak_ptr<const Olvan::Map::Task::TaskVO>>& was,
                 const Olvan::Map::Task::TaskStorage::TaskList& is) {
    if (was.size() != is.size())
        return false;
    auto record = was.begin();
    for (const auto& task : is)
        if (!SameRecord(*record++, task))
            return false;
    return true;
}

}  // namespace

namespace {
// The order a vehicle carries, the record behind its TaskId(); none for a vehicle gone.
const Olvan::Map::Task::TaskVOPtr& CarriedRecord(
    const Engine::Ref<Olvan::Map::Agent::AgentController>& agent) {
    static const Olvan::Map::Task::TaskVOPtr kNone;
    const Olvan::Map::Agent::AgentController* a = agent.Get();
    const Olvan::Map::Task::AgentTaskController* tasks = a ? a->taskController() : nullptr;
    return tasks ? tasks->currentTask() : kNone;
}
}  // namespace

// True means the order rules would pass again, so Check can skip them. That rests on a record
// keeping its id, since identities are compared and contents are not.
bool InvariantChecker::SameAsCleanFrame(const Olvan::Map::Task::TaskStorage& storage,
                                        const Olvan::Map::Agent::AgentsManager* fleet) const {
    if (!_cleanKnown || !SameRecords(_cleanActive, storage.activeTasks()) ||
        !SameRecords(_cleanWaiting, storage.availableTasks()))
        return false;
    const size_t vehicles = fleet ? fleet->agents().size() : 0;
    if (vehicles != _cleanCarried.size())
        return false;
    for (size_t i = 0; i < vehicles; ++i)
        if (!SameRecord(_cleanCarried[i], CarriedRecord(fleet->agents()[i])))
            return false;
    return true;
}

void InvariantChecker::RememberCleanFrame(const Olvan::Map::Task::TaskStorage& storage,
                                          const Olvan::Map::Agent::AgentsManager* fleet) {
    // One entry per vehicle slot, empty slots included, because SameAsCleanFrame compares slot by
    // slot.
    _cleanCarried.clear();
    if (fleet)
        for (const auto& agent : fleet->agents())
            _cleanCarried.emplace_back(CarriedRecord(agent));
    _cleanActive.assign(storage.activeTasks().begin(), storage.activeTasks().end());
    _cleanWaiting.assign(storage.availableTasks().begin(), storage.availableTasks().end());
    _cleanKnown = true;
}

// Gathers all keys before judging any order. False means a long id turned up and nothing was
// checked, so the caller has to run the text version.
bool InvariantChecker::CheckOrdersByKey(const Olvan::Map::Task::TaskStorage& storage,
                                        const Olvan::Map::Agent::AgentsManager* fleet, int64_t frame,
                                        double gameSeconds) {
    _activeKeys.clear();
    for (const auto& active : storage.activeTasks())
        if (active) {
            const auto key = ShortKey(active->id);
            if (!key)
                return false;
            _activeKeys.push_back(*key);
        }
    _carriedKeys.clear();
    if (fleet)
        for (const auto& agent : fleet->agents())
            if (agent)
                if (auto id = agent->TaskId()) {
                    const auto key = ShortKey(*id);
                    if (!key)
                        return false;
                    _carriedKeys.push_back(*key);
                }
    _waitingKeys.clear();
    for (const auto& waiting : storage.availableTasks())
        if (waiting) {
            const auto key = ShortKey(waiting->id);
            if (!key)
                return false;
            _waitingKeys.push_back(*key);
        }
    // Every id is short: nothing is recorded before this point, so the text path can still
    // take over above without reporting anything twice.
    _sortedActive.assign(_activeKeys.begin(), _activeKeys.end());
    // Only this copy is sorted: _activeKeys has to keep the list's order, because the last loop
    // pairs it with the active orders by position.
    std::sort(_sortedActive.begin(), _sortedActive.end());
    size_t w = 0;
    for (const auto& waiting : storage.availableTasks()) {
        if (!waiting)
            continue;
        // The index moves only for entries that are not null, as when the keys were gathered, so
        // each key meets its own order.
        if (std::binary_search(_sortedActive.begin(), _sortedActive.end(), _waitingKeys[w++]))
            Record("order_in_both_lists", "order " + waiting->id + " is both waiting and being served", frame,
                   gameSeconds);
    }
    std::sort(_carriedKeys.begin(), _carriedKeys.end());
    size_t i = 0;
    for (const auto& active : storage.activeTasks()) {
        if (!active)
            continue;
        const uint64_t key = _activeKeys[i++];
        const auto range = std::equal_range(_carriedKeys.begin(), _carriedKeys.end(), key);
        RecordCarriers(active->id, range.second - range.first, frame, gameSeconds);
    }
    return true;
}

void InvariantChecker::RecordCarriers(const std::string& id, std::ptrdiff_t carriers, int64_t frame,
                                      double gameSeconds) {
    // An order with no vehicle breaks the rule just as one with two does.
    if (carriers != 1)
        Record("active_order_vehicles",
               "order " + id + " is being served by " + std::to_string(carriers) + " vehicles", frame,
               gameSeconds);
}

bool InvariantChecker::Check(const MapProbe& map, const Engine::Runtime& runtime, int64_t frame,
                             double gameSeconds) {
    _brokenThisFrame = false;
    const int vehicles = map.Vehicles();

    if (const auto* storage = map.tasks()) {
        const auto* fleet = map.agents();
        if (!SameAsCleanFrame(*storage, fleet)) {
            if (!CheckOrdersByKey(*storage, fleet, frame, gameSeconds))
                CheckOrdersByText(*storage, fleet, frame, gameSeconds);
            // Only the order rules have run so far, so the flag speaks for them alone. After a
            // break the remembered frame is dropped and the next one is checked in full even if
            // nothing moved, so a lasting break is counted in each frame.
            if (_brokenThisFrame)
                _cleanKnown = false;
            else
                RememberCleanFrame(*storage, fleet);
        }
    }

    for (auto type : MapProbe::kGoods) {
        const int64_t balance = map.Balance(type);
        if (balance < 0)
            Record("negative_balance",
                   std::string(Olvan::Core::Score::GoodsTypeName(type)) + " is " + std::to_string(balance),
                   frame, gameSeconds);
    }

    if (const auto* lines = map.lines()) {
        const int count = lines->ActiveLineCount();
        if (count > vehicles)
            Record("more_lines_than_vehicles",
                   std::to_string(count) + " route lines for " + std::to_string(vehicles) + " vehicles",
                   frame, gameSeconds);
    }

    size_t waitingItems = 0;
    const auto& pools = map.pools();
    // Peaks are held by pool index, so a change in the number of pools starts them all again from
    // zero.
    if (_peakOut.size() != pools.size())
        _peakOut.assign(pools.size(), 0);
    for (size_t i = 0; i < pools.size(); ++i) {
        const auto& pool = pools[i];
        const Engine::PoolBase::Counts items = pool.pool->Count();
        const int total = items.total;
        int limit = _limits.maxPoolItems;
        if (pool.itemsWaitForPlayer) {
            // As many as were ever out at once may come back together (a player tapping a
            // crowd of tips): beyond that, the pool made items while it had free ones.
            const int out = std::max(items.active, 0);
            waitingItems += static_cast<size_t>(out);
            // The peak doesn't fall when items come back, so returned items still fit: with a base
            // limit of 20 and a peak of 35, a total of 55 passes and 56 breaks the rule.
            _peakOut[i] = std::max(_peakOut[i], out);
            limit += _peakOut[i];
        }
        if (total > limit)
            Record("pool_unbounded",
                   pool.name + " holds " + std::to_string(total) + " items (at most " +
                       std::to_string(limit) + ")",
                   frame, gameSeconds);
    }

    const size_t live = runtime.liveComponentCount();
    _peakComponents = std::max(_peakComponents, live);
    // With a baseline of 1000, a margin of 200, 50 for each of 3 vehicles and 10 for each of 4
    // waiting items, the bound is 1390. Clamping at zero keeps a negative vehicle count from
    // wrapping round as an unsigned number.
    const size_t bound = _baseline + _limits.componentMargin +
                         _limits.componentsPerVehicle * static_cast<size_t>(std::max(vehicles, 0)) +
                         _limits.componentsPerWaitingItem * waitingItems;
    if (live > bound)
        Record("objects_unbounded",
               std::to_string(live) + " live components (at most " + std::to_string(bound) + " for " +
                   std::to_string(vehicles) + " vehicles and " + std::to_string(waitingItems) +
                   " waiting tips)",
               frame, gameSeconds);

    // Counted once, however many rules broke in the frame.
    if (_brokenThisFrame)
        ++_violatingFrames;
    return !_brokenThisFrame;
}

}  // namespace Sim
