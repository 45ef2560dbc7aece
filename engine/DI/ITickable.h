#pragma once

namespace DI {

// A service bound with interfaces that wants one call per frame (before the components' Update)
// for as long as its container lives.
class ITickable {
  public:
    virtual ~ITickable() = default;
    virtual void Tick() = 0;
};

}  // namespace DI
