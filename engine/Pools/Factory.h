#pragma once

#include <type_traits>
#include <utility>

#include "engine/Core/GameObject.h"
#include "engine/DI/TypeName.h"
#include "engine/Log/Log.h"
#include "engine/Pools/FactoryBase.h"

namespace Engine {

// Base of the game's factories. Bound with a template (`c.BindFactory<AgentFactory>(tmpl)`),
// `Create(args...)` makes a new scene object from it, fills every component from the container,
// and answers the product's T (the first one in hierarchy order). When T has
// `OnCreated(args...)`, it receives the arguments after injection and before Awake, so Awake
// already sees them.
//
//     class AgentFactory : public Engine::Factory<AgentController> {};
//     class SpinnerFactory : public Engine::Factory<SpinnerController, Transform*> {
//         SpinnerController* Create(Transform* parent) override { return CreateUnder(parent); }
//     };
//
// Factories of plain values (no template) override Create and build the value themselves.
template <class T, class... Args>
class Factory : public FactoryBase {
  public:
    virtual T* Create(Args... args) { return CreateUnder(nullptr, args...); }

  protected:
    // Like Create, with the product placed under `parent` (root of the container's scene if
    // null); `args` go to the product's OnCreated when it takes them.
    template <class... CreatedArgs>
    T* CreateUnder(Transform* parent, CreatedArgs&&... args) {
        if constexpr (std::is_base_of_v<Component, T>) {
            T* product = nullptr;
            GameObject* root = InstantiateTemplate(parent, [&](GameObject& built) {
                product = built.GetComponentInChildren<T>(true);
                if constexpr (requires(T & t) { t.OnCreated(std::forward<CreatedArgs>(args)...); })
                    if (product)
                        product->OnCreated(std::forward<CreatedArgs>(args)...);
            });
            if (root && !product) {
                Log::Error("Factory: template '" + productTemplate().name() + "' has no " +
                           DI::TypeName<T>());
                Object::DestroyImmediate(root);
                return nullptr;
            }
            // An Awake may have destroyed what it just made; a destroyed product is no product.
            return (product && !product->IsDestroyed()) ? product : nullptr;
        } else {
            (void)parent;
            ((void)args, ...);
            Log::Error("Factory: " + DI::TypeName<T>() +
                       " is not a component; its factory builds it in Create");
            return nullptr;
        }
    }
};

}  // namespace Engine
