#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Debug lines are for developers at a desk: the default stderr sink leaves them out.
enum class LogLevel { Debug, Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
};

// The program's log. Lines go to every sink; by default one sink writes to stderr.
// Tests swap in a LogCapture to assert exact lines.
class Log {
  public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    // Replaces the sink; returns the previous one so callers can restore it.
    static Sink SetSink(Sink sink);
    // Writes lines at `minimum` and above to stderr.
    static Sink StderrSink(LogLevel minimum = LogLevel::Info);
};

// Collects lines while alive and restores the previous sink afterwards.
class LogCapture {
  public:
    explicit LogCapture(bool alsoEcho = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& entries() const { return _entries; }
    std::vector<std::string> Lines(LogLevel level) const;
    bool Contains(std::string_view text) const;
    size_t Count(LogLevel level) const;
    void Clear() { _entries.clear(); }

  private:
    std::vector<LogEntry> _entries;
    Log::Sink _previous;
};

}  // namespace Engine
