#include "engine/Routines/Routine.h"

#include "engine/Routines/RoutineScheduler.h"

namespace Engine {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> self) noexcept {
    promise_type& p = self.promise();
    // A child hands control straight back to its parent, in the same pass; the frame itself
    // stays until the parent's await expression ends.
    if (p.continuation)
        return p.continuation;
    if (p.scheduler)
        p.scheduler->MarkDone(p.slot);
    return std::noop_coroutine();
}

void Routine::promise_type::WaitSeconds(float seconds, std::coroutine_handle<> self) {
    if (scheduler)
        scheduler->SetWaitSeconds(slot, seconds, self);
}

void Routine::promise_type::WaitNextFrame(std::coroutine_handle<> self) {
    if (scheduler)
        scheduler->SetWaitNextFrame(slot, self);
}

void Routine::promise_type::WaitCondition(const std::function<bool()>* predicate,
                                          std::coroutine_handle<> self) {
    if (scheduler)
        scheduler->SetWaitCondition(slot, predicate, self);
}

}  // namespace Engine
