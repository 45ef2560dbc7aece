#pragma once

#include <cstdint>
#include <span>

#include "engine/Math/Vector3.h"

namespace Olvan::Map::Path {

// Something a route line can follow: the points the line must pass through, in order. The
// answer is only read until the next call.
class IPathProvider {
  public:
    virtual ~IPathProvider() = default;
    virtual std::span<const Engine::Vector3> GetPath() = 0;
    // A number that changes whenever any point of the path but the first may have changed (a
    // new route, a point reached). While it stays the same only the first point, where the
    // vehicle stands, moves, and a line need not read the rest again. 0 when the provider
    // keeps no such number: the whole path is read every frame.
    virtual uint64_t PathRevision() const { return 0; }
    // The first point of GetPath() alone, without the rest; asked only while PathRevision()
    // is not 0 and the path is not empty.
    virtual Engine::Vector3 PathStart() {
        const std::span<const Engine::Vector3> path = GetPath();
        return path.empty() ? Engine::Vector3{} : path.front();
    }
};

}  // namespace Olvan::Map::Path
