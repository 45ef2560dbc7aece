/*
 * Turns the reader's records back into calls on the runtime: what stands before a frame record is
 * applied in file order, then the frame steps the game, so a step finds the input that was
 * recorded ahead of it.
 */
#include "engine/Replay/SessionPlayer.h"

#include "engine/Core/Runtime.h"
#include "engine/Input/InputSystem.h"
#include "engine/Render/Screen.h"
#include "engine/UI/EventSystem.h"

namespace Engine::Replay {

SessionPlayer::SessionPlayer(Runtime& runtime, SessionReader reader, Hooks hooks)
    : _runtime(runtime), _reader(std::move(reader)), _hooks(std::move(hooks)) {}

bool SessionPlayer::PlayFrame() {
    auto& input = _runtime.Get<InputSystem>();
    SessionRecord r;
    while (_reader.Next(r)) {
        switch (r.kind) {
            case SessionRecord::Kind::Frame:
                // Counted before the step runs, so a step hook that asks frames() gets 1 during
                // the first frame, not 0.
                ++_frames;
                if (_hooks.step)
                    _hooks.step(r.step);
                else
                    _runtime.loop().Step(r.step);
                return true;
            case SessionRecord::Kind::Touch:
                input.PushTouch(r.id, r.position, r.down);
                break;
            case SessionRecord::Kind::Mouse:
                input.PushMouse(r.position, r.down);
                break;
            case SessionRecord::Kind::Wheel:
                input.PushMouseWheel(r.amount);
                break;
            case SessionRecord::Kind::Key:
                input.PushKey(r.key, r.down);
                break;
            case SessionRecord::Kind::ReleaseAll:
                input.ReleaseAll();
                break;
            case SessionRecord::Kind::Background:
                _background = r.down;
                if (_hooks.background)
                    _hooks.background(r.down);
                break;
            case SessionRecord::Kind::Screen:
                Screen::SetSize(r.id, r.height);
                Screen::SetDpi(r.amount);
                break;
            case SessionRecord::Kind::TapObject:
                _runtime.Get<EventSystem>().TapObject(r.path);
                break;
            // Kept without leaving the loop: the reader has seen its end, so the next Next() is
            // false and PlayFrame reports that no frame is left.
            case SessionRecord::Kind::End:
                _end = r;
                break;
        }
    }
    // Input recorded after the last frame has been applied by now, though no step follows it here.
    return false;
}

}  // namespace Engine::Replay
