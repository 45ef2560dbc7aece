#pragma once

#include <cstdint>

namespace Olvan::Core::Utils {

// Something the weighted pick can choose: its relative weight among its list.
class IWeighable {
  public:
    virtual ~IWeighable() = default;
    virtual int32_t Weight() const = 0;
};

}  // namespace Olvan::Core::Utils
