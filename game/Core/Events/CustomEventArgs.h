#pragma once

#include <utility>

#include "game/Core/Events/EventArgs.h"

namespace Olvan::Core::Events {

// One payload value travelling with an event.
template <class T>
class CustomEventArgs final : public EventArgs {
  public:
    explicit CustomEventArgs(T data) : Data(std::move(data)) {}

    T Data;
};

}  // namespace Olvan::Core::Events
