#pragma once

#include <stdexcept>
#include <string>

namespace DI {

// Thrown by an installer mistake: the same service bound twice, or a missing instance given.
class BindError : public std::logic_error {
  public:
    explicit BindError(const std::string& what) : std::logic_error(what) {}
};

}  // namespace DI
