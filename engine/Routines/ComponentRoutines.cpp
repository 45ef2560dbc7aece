/*
 * Ties coroutines to a component by handing each frame to the scheduler of the scene's runtime
 * together with `this`, which the stop calls match against.
 */
#include "engine/Core/Component.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Log/Log.h"
#include "engine/Routines/RoutineScheduler.h"

namespace Engine {

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!routine.valid())
        return {};
    if (!_gameObject || IsDestroyed() || !_gameObject->activeInHierarchy()) {
        // An inactive object would never stop it again; drop it as the engine always has.
        Log::Warning("StartRoutine on '" + (_gameObject ? _gameObject->name : name) +
                     "' ignored: the object is inactive or destroyed");
        // `routine` still owns its suspended frame, so returning destroys it without running a
        // step.
        return {};
    }
    return _gameObject->scene()->runtime().Get<RoutineScheduler>().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle& handle) {
    if (handle.owner() == this)
        handle.Stop();
    // Cleared even when another component owns the routine, which is then not stopped here.
    handle.Reset();
}

void Component::StopAllRoutines() {
    if (!_gameObject)
        return;
    if (RoutineScheduler* s = _gameObject->scene()->runtime().Find<RoutineScheduler>())
        s->StopAll(this);
}

}  // namespace Engine
