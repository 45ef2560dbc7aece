#pragma once

#include "engine/Routines/Coroutine.h"

namespace Engine {

// `co_await WaitForSeconds{t}` inside a Routine: resumes in the first routines phase where the
// scaled game time passed since the wait began reaches `t`. A time scale of 0 holds it.
struct WaitForSeconds {
    float seconds = 0.0f;

    bool await_ready() const noexcept { return false; }
    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> self) const {
        self.promise().WaitSeconds(seconds);
    }
    void await_resume() const noexcept {}
};

}  // namespace Engine
