#pragma once

#include "engine/Pools/Template.h"

namespace DI {

class Container;

// The factories that live for the whole run: the loading spinner's (its template is
// Scenes::SpinnerTemplate).
class ProjectFactoryInstaller {
  public:
    // The spinner template; empty makes the binding fail loudly.
    Engine::Template spinner;

    void InstallBindings(Container& container) const;
};

}  // namespace DI
