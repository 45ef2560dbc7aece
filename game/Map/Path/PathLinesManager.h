#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"
#include "game/Map/Path/IPathProvider.h"
#include "game/Map/Path/PathLineController.h"

namespace Olvan::Map::Path {

class PathLineFactory;

// Makes one route line per request under its own object, and destroys it on request. A line
// is named and identified by its scene object's instance id, and found by it: every order
// makes and destroys lines, and a search through the whole fleet's lines for each would make
// a big fleet's orders cost more each.
class PathLinesManager : public Engine::Component {
  public:
    void Inject(DI::Container& container) override;

    // A new line following `provider`, named "Line_<id>"; answers the id, or 0 when no line
    // could be made.
    int32_t CreateLine(IPathProvider* provider);
    // Destroys the line with that id at once; an id naming no line is ignored.
    void DestroyLine(int32_t id);

    // The lines made and not yet destroyed.
    int ActiveLineCount() const;
    // The line with that id while it lives; null otherwise.
    PathLineController* FindLine(int32_t id) const;

  private:
    PathLineFactory* _factory = nullptr;
    std::unordered_map<int32_t, Engine::Ref<PathLineController>> _activeLines;
    // Lines whose objects went some other way (the scene unloading) are forgotten in a sweep
    // when the table has doubled since the last one: a constant cost per line made.
    size_t _sweepAt = 16;
};

}  // namespace Olvan::Map::Path
