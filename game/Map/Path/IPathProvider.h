#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "engine/Core/Object.h"
#include "engine/Core/Transform.h"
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

    // The same two answers without asking: where the provider keeps the revision, and the
    // transform whose position plus `offset` is the first point, valid while `life` says so.
    // A line of a fleet reads them every frame, and going through the provider each time
    // visits one more object per vehicle. Empty (no life) when the provider has no such place.
    struct Feed {
        const uint64_t* revision = nullptr;
        const Engine::Transform* anchor = nullptr;
        Engine::Vector3 offset;
        std::shared_ptr<Engine::detail::Liveness> life;
        bool live() const { return life && life->alive; }
    };
    virtual Feed PathFeed() { return {}; }
};

}  // namespace Olvan::Map::Path
