#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Olvan::Core::Events {
class EventArgs;
}

namespace Sim {

struct EventFacts;

// The game's event log, one line per event raised on the map scene's bus:
//
//     <frame> <event name> <payload> <amounts>
//
//     769 TaskCompleted order#1 paid 12 STANDART_CURRENCY
//     1230 PlayerUpgraded INCOME level 2 balance 3 next price 98 STANDART_CURRENCY
//
// The payload is described so that the same run gives the same text on every build: order
// ids (instance ids of markers, which depend on how many objects were made before) become
// "order#N" in the order the orders first appear, enumerations are written by name, and an
// event without payload or amounts shows "-". The amounts are the event's facts (what was
// paid, asked, reached or left), so one log says what happened, when and for how much.
class EventLog {
  public:
    EventLog() = default;
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    // Opens (truncates) the file; false with error() when it cannot be written.
    bool Open(const std::string& path);
    const std::string& error() const { return _error; }
    // Flushes and closes; false when something could not be written.
    bool Close();

    void Write(int64_t frame, std::string_view name, const Olvan::Core::Events::EventArgs* args,
               const EventFacts& facts);
    // The line Write writes for that event, with its newline, whether or not a file is open
    // (a recorded session keeps a digest of them); valid until the next call.
    const std::string& Line(int64_t frame, std::string_view name, const Olvan::Core::Events::EventArgs* args,
                            const EventFacts& facts);
    // The payload text of one event, as written in the log.
    std::string Describe(const Olvan::Core::Events::EventArgs* args);

  private:
    std::string OrderName(const std::string& id);

    std::FILE* _file = nullptr;
    std::string _path;
    std::string _error;
    std::unordered_map<std::string, int64_t> _orders;
    std::string _line;
};

}  // namespace Sim
