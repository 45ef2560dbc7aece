#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"
#include "engine/Render/LineRenderer.h"
#include "game/Map/Path/IPathProvider.h"

namespace Olvan::Map::Path {

// One route line: after every frame's movement it redraws itself through its provider's
// points. Without a provider it keeps the points it last drew. The line's points are its
// own: while the provider's revision says only the first point can have moved, only that one
// is read and set, which spares a fleet of thousands a copy of every route every frame.
class PathLineController : public Engine::Component {
  public:
    void SetLine(Engine::LineRenderer* line) { _line = line; }
    Engine::LineRenderer* line() const { return _line.Get(); }

    void Folow(IPathProvider* provider);
    void Clear();
    IPathProvider* provider() const;

    void Awake() override;
    void LateUpdate() override;

  private:
    Engine::Ref<Engine::LineRenderer> _line;
    IPathProvider* _provider = nullptr;
    // Set when the provider is a scene object, so a provider destroyed first is never called.
    std::shared_ptr<Engine::detail::Liveness> _providerLife;
    // The provider's revision and the point count when the whole path was last drawn.
    uint64_t _drawnRevision = 0;
    size_t _drawnCount = 0;
    // The provider's own places for the revision and the first point, taken at each whole
    // redraw; while alive they answer for the provider.
    IPathProvider::Feed _feed;
};

}  // namespace Olvan::Map::Path
