#pragma once

#include <cstdint>
#include <string>

namespace Olvan::Core::Utils {

class StringUtils {
  public:
    // A random (version 4) unique id: 36 characters, lowercase hex in groups 8-4-4-4-12.
    static std::string GenerateUniqueID();
    // "+" before a positive number, "-" before zero or a negative one, then the digits of the
    // magnitude: 25 -> "+25", -25 -> "-25", 0 -> "-0".
    static std::string ConvertIntToString(int32_t value);
};

}  // namespace Olvan::Core::Utils
