#pragma once

#include <functional>
#include <type_traits>

#include "engine/Core/Ref.h"
#include "engine/Routines/Routine.h"
#include "game/Core/GeneralMemoryPool.h"

namespace Olvan::Core::Utils {

// Delayed callbacks as scheduled routines. They only build the routine: the caller starts it
// on a component of its choice, whose life bounds the wait.
class RoutineUtils {
  public:
    RoutineUtils() = delete;

    using DelayedAction = std::function<void()>;
    template <class TPool, class TItem>
    using DelayedActionPool = std::function<void(TPool* pool, TItem* item)>;

    // Waits `time` seconds of game time (held while the time scale is 0), then calls `func` once.
    static Engine::Routine TimeDelayedCallback(DelayedAction func, float time);

    // The same, then calls `func(pool, poolItem)`. An item destroyed while waiting is not handed
    // on: the callback would only ever return a dead object to its pool.
    template <class TItem>
    static Engine::Routine TimeDelayedCallback(
        std::type_identity_t<DelayedActionPool<GeneralMemoryPool<TItem>, TItem>> func, float time,
        GeneralMemoryPool<TItem>* pool, TItem* poolItem) {
        return DelayedPoolCall<GeneralMemoryPool<TItem>, TItem>(std::move(func), time, pool,
                                                                Engine::Ref<TItem>(poolItem));
    }

  private:
    template <class TPool, class TItem>
    static Engine::Routine DelayedPoolCall(DelayedActionPool<TPool, TItem> func, float time, TPool* pool,
                                           Engine::Ref<TItem> item) {
        co_await Engine::WaitForSeconds{time};
        if (func && item)
            func(pool, item.Get());
    }
};

}  // namespace Olvan::Core::Utils
