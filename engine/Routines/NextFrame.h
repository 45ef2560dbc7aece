#pragma once

#include "engine/Routines/Coroutine.h"

namespace Engine {

// `co_await NextFrame{}` inside a Routine: resumes in the routines phase of the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> self) const {
        self.promise().WaitNextFrame();
    }
    void await_resume() const noexcept {}
};

}  // namespace Engine
