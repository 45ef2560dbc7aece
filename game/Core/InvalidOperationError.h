#pragma once

#include <stdexcept>
#include <string>

namespace Olvan::Core {

// A call that cannot work for what it was given (a value type the storage cannot keep).
class InvalidOperationError : public std::logic_error {
  public:
    explicit InvalidOperationError(const std::string& what) : std::logic_error(what) {}
};

}  // namespace Olvan::Core
