#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/Tweens/TweenCore.h"

namespace Engine::detail {

// A timeline of tweens and callbacks, each at a position in seconds from the sequence's start.
// Items are kept in the order they play: by position, then in the order they were added.
class SequenceCore final : public TweenCore {
  public:
    struct Item {
        double position = 0.0;
        std::shared_ptr<TweenCore> tween;  // or
        std::function<void()> callback;
        bool done = false;
    };

    SequenceCore() { ease = Ease::Linear; }

    // Inserts after every item at the same position (or before them, `first`).
    void Insert(Item item, bool first = false) {
        auto at = first ? std::lower_bound(items.begin(), items.end(), item.position,
                                           [](const Item& i, double p) { return i.position < p; })
                        : std::upper_bound(items.begin(), items.end(), item.position,
                                           [](double p, const Item& i) { return p < i.position; });
        double end = item.position + (item.tween ? item.tween->TotalDuration() : 0.0);
        items.insert(at, std::move(item));
        duration = std::max(duration, end);
    }
    void ShiftAll(double by) {
        for (Item& i : items)
            i.position += by;
        duration += by;
        lastPosition += by;
    }

    void GoTo(double time) override {
        if (time < delay && !Reached(time, delay))
            return;
        started = true;
        const double local = time - delay;
        // Items are never added once the sequence plays, so this loop sees a fixed list.
        for (Item& item : items) {
            if (!alive)
                return;  // killed by one of its own callbacks
            if (item.done)
                continue;
            if (!Reached(local, item.position))
                break;  // this and all after it lie ahead
            if (!item.tween) {
                item.done = true;
                if (item.callback)
                    item.callback();
                continue;
            }
            TweenCore& t = *item.tween;
            if (!t.alive || t.LinkDead()) {
                t.alive = false;
                item.done = true;
                continue;
            }
            const double at = local - item.position;
            const double total = t.TotalDuration();
            const bool finished = Reached(at, total);
            t.begun = true;
            t.Show(finished ? std::max(at, total) : at);
            if (finished && t.alive) {
                item.done = true;
                t.Complete();
            }
        }
    }

    std::vector<Item> items;
    double lastPosition = 0.0;  // where the last added item starts: Join goes there
};

}  // namespace Engine::detail
