#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Replay/SessionWriter.h"

namespace Engine {
class Runtime;
}

namespace Engine::Replay {

// Records a running game: every input event the input model queues, the screen whenever it
// changes, each frame's step as the frame loop took it, and the game leaving the screen and
// coming back (the backend says so). The bytes go to a sink in whole records about once a
// second of frames, so a game that crashes leaves a file that plays up to the last second.
//
// A frame costs one byte or two and a call; an input event a few bytes. With a byte limit
// (a browser keeps the session in memory) the recording stops at the first frame past it;
// the part kept still plays from the start.
class SessionRecorder {
  public:
    // Takes whole records; false when they could not be kept (then the recording stops).
    using Sink = std::function<bool(const uint8_t* data, size_t size)>;
    struct Options {
        size_t limitBytes = 0;  // 0: no limit
        int flushFrames = 60;
        size_t flushBytes = 16 * 1024;
    };

    SessionRecorder(Runtime& runtime, const SessionHeader& header, Sink sink, Options options);
    ~SessionRecorder();
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    void Background(bool background);
    // The program tapped an object itself (a scripted tap), by its path in the scene.
    void TapObject(std::string_view path);
    // Ends the file with what the session came to (see SessionRecord::End), hands the rest
    // to the sink and stops recording.
    void Finish(int64_t events, uint64_t digest);
    // Hands what is waiting to the sink.
    bool Flush();

    bool recording() const { return _attached; }
    // The limit was reached (and the recording stopped there).
    bool full() const { return _full; }
    // The sink refused bytes (and the recording stopped there).
    bool failed() const { return _failed; }
    int64_t frames() const { return _writer.frames(); }
    size_t bytesKept() const { return _kept + _writer.bytes().size(); }

  private:
    void OnFrame();
    void Detach();

    Runtime& _runtime;
    SessionWriter _writer;
    Sink _sink;
    Options _options;
    std::vector<uint8_t> _chunk;
    int _hook = 0;
    bool _attached = false;
    bool _full = false;
    bool _failed = false;
    size_t _kept = 0;
    int _framesSinceFlush = 0;
    size_t _afterLastFrame = 0;  // the writer's bytes up to the end of the last frame
    uint32_t _screenRevision = 0;
    bool _screenKnown = false;
};

}  // namespace Engine::Replay
