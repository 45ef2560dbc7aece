#pragma once

namespace DI {

class Container;

// The services that live for the whole run: the player's storage (made at once), the scene
// loader (ticked every frame) and the social-network layer. A key-value store or social layer
// bound before it runs (tests) is kept.
class ProjectAssetInstaller {
  public:
    void InstallBindings(Container& container) const;
};

}  // namespace DI
