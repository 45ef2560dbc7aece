#pragma once

#include <span>

#include "engine/Math/Vector3.h"

namespace Olvan::Map::Path {

// Something a route line can follow: the points the line must pass through, in order. The
// answer is only read until the next call.
class IPathProvider {
  public:
    virtual ~IPathProvider() = default;
    virtual std::span<const Engine::Vector3> GetPath() = 0;
};

}  // namespace Olvan::Map::Path
