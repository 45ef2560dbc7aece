#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Runtime;
}

namespace Olvan::Map::Agent {
class AgentsManager;
}
namespace Olvan::Map::Task {
class TaskStorage;
class TaskVO;
}  // namespace Olvan::Map::Task

namespace Sim {

class MapProbe;

// What must hold after every frame of the map scene, whatever the player does: no order both
// waiting and served; every served order on exactly one vehicle; no balance below zero; no
// more route lines than vehicles; pools and live scene objects within bounds that grow only
// with the fleet and with the tips the player has left on the map. Each kind of fault is recorded the first
// time it shows, with its frame and game time; later frames with the same fault are only counted.
class InvariantChecker {
  public:
    struct Violation {
        int64_t frame = 0;
        double gameSeconds = 0.0;
        std::string check;   // which rule: "order_in_both_lists", ...
        std::string detail;  // what was seen, in words
    };
    struct Limits {
        // Items one pool may hold: pools grow on demand, so a leak shows as growth.
        int maxPoolItems = 64;
        // Live components: what the scene started with, plus this much per vehicle (its body,
        // trail, route line, marker and effects ride along with it), plus a fixed margin.
        size_t componentsPerVehicle = 400;
        // ... plus this much per item handed out by a pool whose items wait for the player.
        size_t componentsPerWaitingItem = 40;
        size_t componentMargin = 2000;
    };

    InvariantChecker() = default;
    explicit InvariantChecker(Limits limits) : _limits(limits) {}

    // Takes the scene's starting size as the base of the object bound.
    void SetBaseline(const Engine::Runtime& runtime);
    // Checks everything; answers false when some rule is broken this frame.
    bool Check(const MapProbe& map, const Engine::Runtime& runtime, int64_t frame, double gameSeconds);

    // The first violation of each rule, in the order they first happened.
    const std::vector<Violation>& violations() const { return _violations; }
    int64_t violatingFrames() const { return _violatingFrames; }
    // The largest number of live components seen, and the bound at that moment.
    size_t peakComponents() const { return _peakComponents; }

  private:
    // The order rules. Every frame compares order ids as numbers when all of them are short,
    // and as text otherwise; both give the same findings in the same order.
    bool CheckOrdersByKey(const Olvan::Map::Task::TaskStorage& storage,
                          const Olvan::Map::Agent::AgentsManager* fleet, int64_t frame, double gameSeconds);
    void CheckOrdersByText(const Olvan::Map::Task::TaskStorage& storage,
                           const Olvan::Map::Agent::AgentsManager* fleet, int64_t frame, double gameSeconds);
    void RecordCarriers(const std::string& id, std::ptrdiff_t carriers, int64_t frame, double gameSeconds);
    // Orders are immutable records, so the order rules give the same findings as long as the
    // waiting and served lists hold the same records and every vehicle carries the same one:
    // a clean frame is remembered, and the next frame that matches it is clean too. The
    // records are remembered weakly, so a record made after an old one died can never pass
    // for it, whatever address it got.
    bool SameAsCleanFrame(const Olvan::Map::Task::TaskStorage& storage,
                          const Olvan::Map::Agent::AgentsManager* fleet) const;
    void RememberCleanFrame(const Olvan::Map::Task::TaskStorage& storage,
                            const Olvan::Map::Agent::AgentsManager* fleet);
    void Record(const char* check, std::string detail, int64_t frame, double gameSeconds);

    Limits _limits;
    size_t _baseline = 0;
    std::vector<Violation> _violations;
    uint32_t _seen = 0;  // one bit per rule already recorded
    int64_t _violatingFrames = 0;
    size_t _peakComponents = 0;
    bool _brokenThisFrame = false;
    std::vector<int> _peakOut;  // per pool whose items wait for the player: most out at once
    // Reused every frame.
    std::vector<std::string_view> _carried;
    std::vector<uint64_t> _activeKeys;
    std::vector<uint64_t> _waitingKeys;
    std::vector<uint64_t> _sortedActive;
    std::vector<uint64_t> _carriedKeys;
    // The last clean frame's orders: the records of both lists and of each vehicle's order.
    bool _cleanKnown = false;
    std::vector<std::weak_ptr<const Olvan::Map::Task::TaskVO>> _cleanActive;
    std::vector<std::weak_ptr<const Olvan::Map::Task::TaskVO>> _cleanWaiting;
    std::vector<std::weak_ptr<const Olvan::Map::Task::TaskVO>> _cleanCarried;  // per vehicle slot
};

}  // namespace Sim
