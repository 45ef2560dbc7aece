#pragma once

#include <functional>

#include "engine/Pools/Template.h"

namespace DI {
class Container;
}

namespace Engine {

class GameObject;
class Transform;

// The template-handling half of every factory; see Factory<T, Args...>.
class FactoryBase {
  public:
    virtual ~FactoryBase();

    // The container calls this when it makes the factory; tests may call it directly.
    void Setup(DI::Container& container, Template productTemplate);

    const Template& productTemplate() const { return _template; }
    DI::Container* container() const { return _container; }

  protected:
    FactoryBase() = default;

    // Builds the template under `parent`, or at the root of the container's scene, filled
    // from the factory's container before anything wakes. Null (with an error line) when the
    // factory has no template or no scene to build in.
    GameObject* InstantiateTemplate(Transform* parent,
                                    const std::function<void(GameObject&)>& beforeWake = {});

  private:
    DI::Container* _container = nullptr;
    Template _template;
};

}  // namespace Engine
