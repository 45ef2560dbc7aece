#pragma once

namespace DI {

// A service bound with interfaces that wants one call once its container has started.
class IInitializable {
  public:
    virtual ~IInitializable() = default;
    virtual void Initialize() = 0;
};

}  // namespace DI
