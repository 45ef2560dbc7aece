#pragma once

#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>
#include "engine/Routines/Coroutine.h"

#include "engine/Core/Time.h"
#include "engine/Routines/NextFrame.h"
#include "engine/Routines/RoutineFramePool.h"
#include "engine/Routines/RoutineTask.h"
#include "engine/Routines/WaitForSeconds.h"
#include "engine/Routines/WaitUntil.h"

namespace Engine {

// The return type of a scheduled routine (a C++20 coroutine):
//
//     Routine Door::OpenSlowly() {
//         co_await WaitForSeconds{0.5f};
//         co_await Fade();          // a child routine: runs at once, we go on when it ends
//         co_await NextFrame{};
//     }
//     ... _opening = StartRoutine(OpenSlowly());
//
// A Routine owns its coroutine frame until it is handed to StartRoutine or awaited by another
// routine. One that is never started is simply destroyed without running.
class Routine {
  public:
    struct promise_type {
        detail::RoutineTask* task = nullptr;   // set when started or awaited
        std::coroutine_handle<> continuation;  // the parent awaiting this child, if any
        std::exception_ptr exception;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() const noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> self) noexcept {
                promise_type& p = self.promise();
                // A child hands control straight back to its parent, in the same pass; the frame
                // itself stays until the parent's await expression ends.
                if (p.continuation) {
                    p.task->leaf = p.continuation;
                    return p.continuation;
                }
                if (p.task) {
                    p.task->ending |= detail::RoutineTask::kDone;
                    p.task->kind = detail::RoutineWait::None;
                }
                return std::noop_coroutine();
            }
            void await_resume() const noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { exception = std::current_exception(); }

        // Only the engine's waits and child routines may be awaited: anything else would suspend
        // a frame the scheduler never hears of.
        template <class W>
        requires std::same_as<std::remove_cvref_t<W>, WaitForSeconds> ||
            std::same_as<std::remove_cvref_t<W>, NextFrame> || std::same_as<std::remove_cvref_t<W>, WaitUntil>
                W && await_transform(W&& wait)
        noexcept { return std::forward<W>(wait); }
        auto await_transform(Routine&& child) noexcept;

        // Called by the wait awaitables when this frame suspends. Every step of a routine runs
        // inside the scheduler's resume, which keeps `leaf` current, stamps the frame the wait
        // began in, and counts a step that suspends without saying otherwise as NextFrame: the
        // commonest wait costs the routine nothing to record.
        void WaitSeconds(float seconds) noexcept {
            task->kind = detail::RoutineWait::Seconds;
            // NaN or a negative wait is no wait at all (it ends at the next check); infinity never ends.
            const double goal = (seconds >= 0.0f) ? seconds : 0.0;
            // Frame times are floats: a few ulps short of the goal still counts as there, so ten
            // steps of 0.1 s end a 1 s wait on the tenth frame, not the eleventh.
            task->remaining = std::isinf(goal) ? goal : goal - 1e-6 * (goal > 1.0 ? goal : 1.0);
        }
        void WaitNextFrame() noexcept {}
        void WaitCondition(const std::function<bool()>* predicate) noexcept {
            task->kind = detail::RoutineWait::Condition;
            task->predicate = predicate;
        }

        // Frames come from a pool: starting routines and awaiting children stays off the heap
        // once warm.
        static void* operator new(std::size_t bytes) { return RoutineFramePool::Allocate(bytes); }
        static void operator delete(void* frame, std::size_t bytes) noexcept {
            RoutineFramePool::Free(frame, bytes);
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    // False once handed over (started or awaited) or when default-made.
    bool valid() const { return static_cast<bool>(_handle); }

    // Awaiting a child routine: the child runs its first step at once; the parent continues
    // in the same pass as soon as the child ends. An exception in the child surfaces here.
    struct ChildAwaiter {
        Handle child;
        ~ChildAwaiter() {
            if (child)
                child.destroy();
        }
        ChildAwaiter(Handle h) : child(h) {}  // NOLINT
        ChildAwaiter(const ChildAwaiter&) = delete;
        ChildAwaiter& operator=(const ChildAwaiter&) = delete;

        bool await_ready() const noexcept { return !child; }
        template <class ParentPromise>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<ParentPromise> parent) {
            promise_type& p = child.promise();
            p.task = parent.promise().task;
            p.continuation = parent;
            p.task->leaf = child;
            return child;
        }
        void await_resume() {
            if (child && child.promise().exception)
                std::rethrow_exception(child.promise().exception);
        }
    };

    // Hands the frame over to the scheduler.
    Handle Release() { return std::exchange(_handle, {}); }

  private:
    explicit Routine(Handle h) : _handle(h) {}
    void Reset() {
        if (_handle)
            _handle.destroy();
        _handle = {};
    }
    Handle _handle;
};

inline auto Routine::promise_type::await_transform(Routine&& child) noexcept {
    return ChildAwaiter(child.Release());
}

}  // namespace Engine
