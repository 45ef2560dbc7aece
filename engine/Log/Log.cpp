/*
 * Sends each log line to one process-wide sink, a callable that can be swapped at run time.
 * LogCapture installs a sink that stores lines in its own list and puts the previous one back when
 * destroyed. Nested captures therefore have to end in reverse order of creation.
 */
#include "engine/Log/Log.h"

#include <cstdio>

namespace Engine {

namespace {
Log::Sink& CurrentSink() {
    // Built on first use, so code that logs during static initialisation already finds a sink.
    static Log::Sink sink = Log::StderrSink();
    return sink;
}
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    // An empty sink is allowed and drops the line.
    if (auto& sink = CurrentSink())
        sink(level, text);
}

Log::Sink Log::SetSink(Sink sink) {
    Sink old = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return old;
}

Log::Sink Log::StderrSink(LogLevel minimum) {
    return [minimum](LogLevel level, std::string_view text) {
        if (static_cast<int>(level) < static_cast<int>(minimum))
            return;
        const char* tag = level == LogLevel::Debug     ? "debug"
                          : level == LogLevel::Info    ? "info"
                          : level == LogLevel::Warning ? "warning"
                                                       : "error";
        // A string_view need not end in a null character, so its length is passed as the
        // precision.
        std::fprintf(stderr, "[%s] %.*s\n", tag, static_cast<int>(text.size()), text.data());
    };
}

LogCapture::LogCapture(bool alsoEcho) {
    Log::Sink echo = alsoEcho ? Log::StderrSink() : Log::Sink{};
    // The echo goes to a fresh stderr sink, not to the sink being replaced, which sees nothing
    // until the capture ends.
    _previous = Log::SetSink([this, echo](LogLevel level, std::string_view text) {
        _entries.push_back({level, std::string(text)});
        if (echo)
            echo(level, text);
    });
}

LogCapture::~LogCapture() {
    Log::SetSink(std::move(_previous));
}

std::vector<std::string> LogCapture::Lines(LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& e : _entries)
        if (e.level == level)
            out.push_back(e.text);
    return out;
}

bool LogCapture::Contains(std::string_view text) const {
    for (const auto& e : _entries)
        if (e.text == text)
            return true;
    return false;
}

size_t LogCapture::Count(LogLevel level) const {
    size_t n = 0;
    for (const auto& e : _entries)
        if (e.level == level)
            ++n;
    return n;
}

}  // namespace Engine
