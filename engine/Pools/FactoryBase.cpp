/*
 * Keeps the container and template given at Setup and builds objects from them, in the parent's
 * scene when there is a parent, else in the container's.
 */
#include "engine/Pools/FactoryBase.h"

#include "engine/Core/GameObject.h"
#include "engine/Core/Scene.h"
#include "engine/DI/Container.h"
#include "engine/Log/Log.h"

namespace Engine {

FactoryBase::~FactoryBase() = default;

void FactoryBase::Setup(DI::Container& container, Template productTemplate) {
    _container = &container;
    _template = std::move(productTemplate);
}

GameObject* FactoryBase::InstantiateTemplate(Transform* parent,
                                             const std::function<void(GameObject&)>& beforeWake) {
    if (!_container) {
        Log::Error("Factory for '" + _template.name() + "' was never set up with a container");
        return nullptr;
    }
    Scene* scene = parent ? parent->gameObject()->scene() : _container->scene();
    if (!scene) {
        Log::Error("Factory for '" + _template.name() + "' has no scene to build in");
        return nullptr;
    }
    Template::Options options;
    // The factory's own container fills the product even when the parent lies in a scene that has
    // a different one.
    options.injector = _container;
    options.beforeWake = beforeWake;
    return _template.Instantiate(*scene, parent, options);
}

}  // namespace Engine
