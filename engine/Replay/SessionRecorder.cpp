#include "engine/Replay/SessionRecorder.h"

#include "engine/Core/Runtime.h"
#include "engine/Core/Time.h"
#include "engine/Input/InputSystem.h"
#include "engine/Render/Screen.h"

namespace Engine::Replay {

SessionRecorder::SessionRecorder(Runtime& runtime, const SessionHeader& header, Sink sink, Options options)
    : _runtime(runtime), _writer(header), _sink(std::move(sink)), _options(options) {
    auto& input = runtime.Get<InputSystem>();
    input.SetObserver([this](const InputSystem::RawEvent& e) {
        switch (e.type) {
            case InputSystem::EventType::Mouse:
                _writer.Mouse(e.position, e.down);
                return;
            case InputSystem::EventType::Wheel:
                _writer.Wheel(e.amount);
                return;
            case InputSystem::EventType::Touch:
                _writer.Touch(e.id, e.position, e.down);
                return;
            case InputSystem::EventType::Key:
                _writer.Key(e.key, e.down);
                return;
            case InputSystem::EventType::ReleaseAll:
                _writer.ReleaseAll();
                return;
        }
    });
    // The input model samples first in the frame; the step is known by then.
    _hook = runtime.loop().AddHook(FramePhase::Input, [this] { OnFrame(); });
    _attached = true;
}

SessionRecorder::~SessionRecorder() {
    Flush();
    Detach();
}

void SessionRecorder::Detach() {
    if (!_attached)
        return;
    _attached = false;
    _runtime.Get<InputSystem>().SetObserver({});
    _runtime.loop().RemoveHook(_hook);
}

void SessionRecorder::OnFrame() {
    if (!_attached)
        return;
    if (_options.limitBytes > 0 && bytesKept() >= _options.limitBytes) {
        // Everything up to the last frame kept plays; the input since, this frame and what
        // follows are not kept.
        _writer.Drop(_afterLastFrame);
        _full = true;
        Flush();
        Detach();
        return;
    }
    // One look at the screen's revision a frame: its size changes bump it. The density is
    // set before the first frame and read with each change of size.
    if (const uint32_t revision = Screen::revision(); revision != _screenRevision || !_screenKnown) {
        _screenRevision = revision;
        _screenKnown = true;
        _writer.Screen(Screen::width(), Screen::height(), Screen::dpi());
    }
    _writer.Frame(Time::unscaledDeltaTime());
    _afterLastFrame = _writer.bytes().size();
    if (++_framesSinceFlush >= _options.flushFrames || _writer.bytes().size() >= _options.flushBytes)
        Flush();
}

void SessionRecorder::Background(bool background) {
    if (_attached)
        _writer.Background(background);
}

void SessionRecorder::TapObject(std::string_view path) {
    if (_attached)
        _writer.TapObject(path);
}

void SessionRecorder::Finish(int64_t events, uint64_t digest) {
    if (!_attached)
        return;
    _writer.End(_writer.frames(), events, digest);
    Flush();
    Detach();
}

bool SessionRecorder::Flush() {
    _framesSinceFlush = 0;
    _afterLastFrame = 0;
    if (_failed || _writer.bytes().empty())
        return !_failed;
    _writer.TakeBytes(_chunk);
    if (!_sink(_chunk.data(), _chunk.size())) {
        _failed = true;
        Detach();
        return false;
    }
    _kept += _chunk.size();
    return true;
}

}  // namespace Engine::Replay
