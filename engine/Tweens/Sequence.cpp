/*
 * Builds a timeline by placing tweens and callbacks at positions in seconds. Each adding method
 * first asks CanAdd, then takes a position from the core's `duration` (the end so far) or
 * `lastPosition` (where Join goes), or from its argument, and updates the core. Adding a tween
 * marks it nested: the manager then drops it from its own list and the sequence's GoTo moves it
 * instead. The forwarding setters at the end return Sequence& so a chain can go on adding.
 */
#include "engine/Tweens/Sequence.h"

#include <cmath>

#include "engine/Log/Log.h"
#include "engine/Tweens/SequenceCore.h"

namespace Engine {

namespace {
// Unchecked cast: a Sequence gets its core from Create, so it is a SequenceCore. Call it only
// after CanAdd, which rules out a null core.
detail::SequenceCore& Core(const std::shared_ptr<detail::TweenCore>& core) {
    return static_cast<detail::SequenceCore&>(*core);
}
}  // namespace

Sequence Sequence::Create() {
    // There is no getter or setter to check, hence `true`. Without a running engine the core comes
    // back dead and later adds do nothing.
    Tween t = Register(std::make_shared<detail::SequenceCore>(), true);
    return Sequence(t._core);
}

bool Sequence::CanAdd(const Tween* tween, const char* what) const {
    if (!_core || !_core->alive)
        return false;  // a dead handle quietly does nothing
    if (_core->begun || _core->nested) {
        Log::Warning(std::string("Sequence: ") + what +
                     " ignored, the sequence is already playing or nested");
        return false;
    }
    if (tween) {
        const auto& t = tween->_core;
        // A core may sit in one timeline only, and a sequence holding itself would be a shared_ptr
        // cycle.
        if (!t || t == _core || !t->alive || t->begun || t->nested) {
            Log::Warning(std::string("Sequence: ") + what +
                         " ignored, the tween is playing, finished, nested elsewhere or the sequence itself");
            return false;
        }
    }
    return true;
}

Sequence& Sequence::Append(const Tween& tween) {
    if (!CanAdd(&tween, "Append"))
        return *this;
    auto& s = Core(_core);
    // From here SetDelay on the tween is ignored, so the length Insert measures stays right.
    tween._core->nested = true;
    // Taken before Insert grows `duration`: a 0.2 s tween added to a 0.1 s timeline starts at 0.1,
    // and the end moves to 0.3.
    s.lastPosition = s.duration;
    s.Insert({s.duration, tween._core, nullptr, false});
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    if (!CanAdd(&tween, "Join"))
        return *this;
    auto& s = Core(_core);
    tween._core->nested = true;
    // `lastPosition` stays put, so several Joins in a row all start together.
    s.Insert({s.lastPosition, tween._core, nullptr, false});
    return *this;
}

Sequence& Sequence::Prepend(const Tween& tween) {
    if (!CanAdd(&tween, "Prepend"))
        return *this;
    auto& s = Core(_core);
    tween._core->nested = true;
    // Must come before the Insert below, or the new tween would be shifted too. The shift includes
    // the tween's own delay.
    s.ShiftAll(tween._core->TotalDuration());
    s.lastPosition = 0.0;
    s.Insert({0.0, tween._core, nullptr, false}, true);
    return *this;
}

Sequence& Sequence::Insert(float position, const Tween& tween) {
    if (!CanAdd(&tween, "Insert"))
        return *this;
    auto& s = Core(_core);
    tween._core->nested = true;
    // NaN or a negative position becomes 0.
    s.lastPosition = detail::SafeSeconds(position);
    s.Insert({s.lastPosition, tween._core, nullptr, false});
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (!CanAdd(nullptr, "AppendCallback"))
        return *this;
    auto& s = Core(_core);
    s.lastPosition = s.duration;
    s.Insert({s.duration, nullptr, std::move(callback), false});
    return *this;
}

Sequence& Sequence::PrependCallback(std::function<void()> callback) {
    if (!CanAdd(nullptr, "PrependCallback"))
        return *this;
    auto& s = Core(_core);
    s.lastPosition = 0.0;
    // `first` puts it ahead of items already at 0, so of two prepended callbacks the later one
    // added runs first.
    s.Insert({0.0, nullptr, std::move(callback), false}, true);
    return *this;
}

Sequence& Sequence::InsertCallback(float position, std::function<void()> callback) {
    if (!CanAdd(nullptr, "InsertCallback"))
        return *this;
    auto& s = Core(_core);
    s.lastPosition = detail::SafeSeconds(position);
    s.Insert({s.lastPosition, nullptr, std::move(callback), false});
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (!CanAdd(nullptr, "AppendInterval"))
        return *this;
    auto& s = Core(_core);
    s.lastPosition = s.duration;
    // A gap is no item, just a later end; a Join right after it starts where the gap begins.
    s.duration += detail::SafeSeconds(seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (!CanAdd(nullptr, "PrependInterval"))
        return *this;
    auto& s = Core(_core);
    s.ShiftAll(detail::SafeSeconds(seconds));
    // Replaces the shifted value, so a following Join starts together with the gap.
    s.lastPosition = 0.0;
    return *this;
}

Sequence& Sequence::OnComplete(std::function<void()> callback) {
    Tween::OnComplete(std::move(callback));
    return *this;
}
Sequence& Sequence::SetLink(Object* target) {
    Tween::SetLink(target);
    return *this;
}
Sequence& Sequence::SetDelay(float seconds) {
    Tween::SetDelay(seconds);
    return *this;
}
Sequence& Sequence::SetUpdate(bool unscaledTime) {
    Tween::SetUpdate(unscaledTime);
    return *this;
}

}  // namespace Engine
