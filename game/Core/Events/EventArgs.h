#pragma once

namespace Olvan::Core::Events {

// The common base of every event payload. Untyped handlers take a pointer to it and always get
// null; typed handlers look for their own CustomEventArgs<T> behind it.
class EventArgs {
  public:
    virtual ~EventArgs() = default;

  protected:
    EventArgs() = default;
    EventArgs(const EventArgs&) = default;
    EventArgs& operator=(const EventArgs&) = default;
};

}  // namespace Olvan::Core::Events
