#pragma once

#include <cmath>

namespace Engine {

// Where a looping clip is after `time` seconds: std::fmod(time, length), to the bit, for time >= 0
// and a length that came from a float. fmod walks the quotient bit by bit, and every looping
// animator asks this once a frame. The length has at most 24 significant bits, so for a cycle
// count below 2^29 the product count * length is exact, and so is the remainder taken with the
// right count; the division only has to be corrected by one either way.
inline double LoopTime(double time, double length) {
    if (time < length)
        return time;
    const double q = time / length;
    if (!(q < 536870912.0))  // 2^29; also catches a non-finite time
        return std::fmod(time, length);
    double n = std::floor(q);
    double r = time - n * length;
    if (r < 0.0) {
        n -= 1.0;
        r = time - n * length;
    } else if (r >= length) {
        n += 1.0;
        r = time - n * length;
    }
    return r;
}

}  // namespace Engine
