/*
 * Formats each event handed to it as one line of text and, while a file is open, writes the line
 * there. A line joins a description of the payload with the words for the event's facts. Order
 * numbers are given out as ids are first described and are kept for the object's life, even across
 * files, so the text depends on the order of calls.
 */
#include "app/sim/EventLog.h"

#include "app/sim/EventFacts.h"

#include <cerrno>
#include <cstring>

#include "game/Core/Events/CustomEventArgs.h"
#include "game/Core/Score/GoodsType.h"
#include "game/Core/Window/WindowType.h"
#include "game/Map/Districts/DistrictType.h"
#include "game/Map/UI/PlayerUpgradesType.h"
#include "game/Map/UI/VO/PlayerUpgradeVO.h"

namespace Sim {

namespace {

using Olvan::Core::Events::CustomEventArgs;

std::string WindowName(Olvan::Core::Window::WindowType type) {
    switch (type) {
        case Olvan::Core::Window::WindowType::NONE:
            return "NONE";
        case Olvan::Core::Window::WindowType::GLOBAL_MAP:
            return "GLOBAL_MAP";
    }
    return "WindowType(" + std::to_string(static_cast<int32_t>(type)) + ")";
}

}  // namespace

EventLog::~EventLog() {
    Close();
}

bool EventLog::Open(const std::string& path) {
    Close();
    _path = path;
    _file = std::fopen(path.c_str(), "w");
    if (!_file) {
        _error = "cannot write the event log " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

bool EventLog::Close() {
    // With no file open the stored error decides, so a failed Open makes this false as well.
    if (!_file)
        return _error.empty();
    // The error flag is read first because fclose ends the stream; fclose can itself fail while
    // flushing the last buffered text, so both results count.
    const bool failed = std::ferror(_file) != 0;
    const bool closed = std::fclose(_file) == 0;
    _file = nullptr;
    if ((failed || !closed) && _error.empty())
        _error = "could not write all of the event log " + _path;
    return _error.empty();
}

std::string EventLog::OrderName(const std::string& id) {
    // The size is taken before the insertion: the first id gets 1, the second 2, and a known id
    // keeps the number it has.
    auto [it, added] = _orders.try_emplace(id, static_cast<int64_t>(_orders.size()) + 1);
    return "order#" + std::to_string(it->second);
}

std::string EventLog::Describe(const Olvan::Core::Events::EventArgs* args) {
    if (!args)
        return "-";
    // A string payload is taken as an order id, and describing a new one uses up the next number.
    if (auto* s = dynamic_cast<const CustomEventArgs<std::string>*>(args))
        return OrderName(s->Data);
    if (auto* w = dynamic_cast<const CustomEventArgs<Olvan::Core::Window::WindowType>*>(args))
        return WindowName(w->Data);
    if (auto* d = dynamic_cast<const CustomEventArgs<Olvan::Map::Districts::DistrictType>*>(args))
        return DistrictName(d->Data);
    if (auto* u = dynamic_cast<const CustomEventArgs<Olvan::Map::UI::PlayerUpgradeVO>*>(args))
        return std::string(Olvan::Map::UI::PlayerUpgradesTypeName(u->Data.type)) + " price " +
               std::to_string(u->Data.price.value) + " " +
               std::string(Olvan::Core::Score::GoodsTypeName(u->Data.price.type));
    return "?";
}

void EventLog::Write(int64_t frame, std::string_view name, const Olvan::Core::Events::EventArgs* args,
                     const EventFacts& facts) {
    if (!_file)
        return;
    const std::string& line = Line(frame, name, args, facts);
    std::fwrite(line.data(), 1, line.size(), _file);
}

const std::string& EventLog::Line(int64_t frame, std::string_view name,
                                  const Olvan::Core::Events::EventArgs* args, const EventFacts& facts) {
    _line.clear();
    _line += std::to_string(frame);
    _line += ' ';
    _line += name;
    _line += ' ';
    const std::string payload = Describe(args);
    const std::string amounts = EventReader::Describe(facts);
    // The dash gives way when the facts can fill its place: a null payload with the amounts
    // "reward 5 X" leaves just those words.
    if (payload != "-" || amounts.empty())
        _line += payload;
    if (payload != "-" && !amounts.empty())
        _line += ' ';
    _line += amounts;
    _line += '\n';
    return _line;
}

}  // namespace Sim
