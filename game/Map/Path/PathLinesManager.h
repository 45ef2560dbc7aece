#pragma once

#include <cstdint>
#include <vector>

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"
#include "game/Map/Path/IPathProvider.h"
#include "game/Map/Path/PathLineController.h"

namespace Olvan::Map::Path {

class PathLineFactory;

// Makes one route line per request under its own object, and destroys it on request. A line
// is named and identified by its scene object's instance id.
class PathLinesManager : public Engine::Component {
  public:
    void Inject(DI::Container& container) override;

    // A new line following `provider`, named "Line_<id>"; answers the id, or 0 when no line
    // could be made.
    int32_t CreateLine(IPathProvider* provider);
    // Destroys the line with that id at once; an id naming no line is ignored.
    void DestroyLine(int32_t id);

    // The lines made and not yet destroyed, in creation order.
    const std::vector<Engine::Ref<PathLineController>>& activeLines() const { return _activeLines; }
    int ActiveLineCount() const;

  private:
    PathLineFactory* _factory = nullptr;
    std::vector<Engine::Ref<PathLineController>> _activeLines;
};

}  // namespace Olvan::Map::Path
