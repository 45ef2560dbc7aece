#pragma once

#include <stdexcept>
#include <string>

namespace DI {

// Thrown when a service is asked for that nobody bound (or that cannot be made), so a missing
// binding stops loudly at the request instead of surfacing later as a null dereference.
class ResolveError : public std::runtime_error {
  public:
    explicit ResolveError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace DI
