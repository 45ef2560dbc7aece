/*
 * Forwards each call to the scheduler that started the routine, or does nothing and answers false
 * or null once that scheduler is gone.
 */
#include "engine/Routines/RoutineHandle.h"

#include "engine/Routines/RoutineScheduler.h"

namespace Engine {

RoutineScheduler* RoutineHandle::Scheduler() const {
    // The scheduler's destructor clears `alive` but not this raw pointer, so the flag must be
    // tested first; a default handle has no flag and also gives null.
    return (_schedulerLife && _schedulerLife->alive) ? _scheduler : nullptr;
}

void RoutineHandle::Stop() {
    if (RoutineScheduler* s = Scheduler())
        s->Stop(*this);
}

bool RoutineHandle::IsRunning() const {
    RoutineScheduler* s = Scheduler();
    return s && s->IsRunning(*this);
}

void RoutineHandle::Pause() {
    if (RoutineScheduler* s = Scheduler())
        s->Pause(*this, true);
}

void RoutineHandle::Resume() {
    if (RoutineScheduler* s = Scheduler())
        s->Pause(*this, false);
}

bool RoutineHandle::IsPaused() const {
    RoutineScheduler* s = Scheduler();
    return s && s->IsPaused(*this);
}

Component* RoutineHandle::owner() const {
    RoutineScheduler* s = Scheduler();
    return s ? s->OwnerOf(*this) : nullptr;
}

}  // namespace Engine
