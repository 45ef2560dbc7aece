#pragma once

#include <functional>
#include <utility>
#include "engine/Routines/Coroutine.h"

namespace Engine {

// `co_await WaitUntil{pred}` inside a Routine: the condition is checked in the routines phase,
// once per frame, and never at the moment of waiting, so a loop over a condition that stays
// true still yields once per frame instead of spinning.
struct WaitUntil {
    std::function<bool()> predicate;

    explicit WaitUntil(std::function<bool()> pred) : predicate(std::move(pred)) {}

    bool await_ready() const noexcept { return false; }
    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> self) const {
        self.promise().WaitCondition(&predicate);
    }
    void await_resume() const noexcept {}
};

}  // namespace Engine
