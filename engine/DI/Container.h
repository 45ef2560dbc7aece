#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"
#include "engine/DI/BindError.h"
#include "engine/DI/IInitializable.h"
#include "engine/DI/ITickable.h"
#include "engine/DI/ResolveError.h"
#include "engine/DI/TypeName.h"
#include "engine/Pools/FactoryBase.h"
#include "engine/Pools/PoolBase.h"
#include "engine/Pools/Template.h"

namespace Engine {
class GameObject;
class Runtime;
class Scene;
class Transform;
}  // namespace Engine

namespace DI {

class Container;
class ResolveTrace;

// A service that wants its collaborators: `void Inject(DI::Container&)`.
template <class T>
concept Injectable = requires(T& t, Container& c) {
    t.Inject(c);
};

// Binds services by type and an optional id, makes them on request and hands them out. A scene's
// container falls back to its parent (the project-wide one) for anything it does not bind.
//
//     c.Bind<EventManager>().AsSingle();
//     c.Bind<PlayerStorage>().AsSingle().NonLazy();
//     c.Bind<SFXManager>().AsSingle().WithInterfaces();
//     c.Bind<PlayerConfig>().FromInstance(&playerConfig);
//     c.Bind<IPathfinder>().To<AStarPathfinder>().AsSingle();
//     c.Bind<AbstractPopupContent>("Question").AsTransient().FromMethod(makeQuestion);
//     c.BindFactory<AgentFactory>(agentTemplate);
//     c.BindPool<TipsControllerPool>(tipsTemplate, 2);
//     c.BindPool<PooledAudioComponent::Pool>(audioTemplate, 10).Under("AudioPool");
//     c.Start();
//
// Receivers fill their fields in Inject: `_eventManager = &container.Resolve<EventManager>();`.
// The container owns what it made and destroys it when it is discarded, in reverse order of
// creation (a service counts as made once its Inject is done, so it goes before whatever it
// received). Given instances and objects made by FromMethod belong to whoever made them.
class Container {
  public:
    template <class T>
    class BindingBuilder;
    template <class TPool>
    class PoolBindingBuilder;

    // `runtime` (for per-frame ticks) defaults to the parent's, then to Runtime::Current().
    explicit Container(Container* parent = nullptr, Engine::Runtime* runtime = nullptr);
    ~Container();
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    Container* parent() const { return _parent; }
    Engine::Runtime* runtime() const { return _runtime; }

    // Where factory and pool products go when no parent transform is given; falls back to the
    // parent container's scene.
    void SetScene(Engine::Scene* scene) { _scene = scene; }
    Engine::Scene* scene() const;

    // ---- binding ----

    // A single made with `new T` on first request unless the builder says otherwise.
    template <class T>
    BindingBuilder<T> Bind(std::string id = {});

    // A factory class, made once by the container and filled like any service; with a template,
    // its Create builds scene objects from it (see Engine::Factory).
    template <class TFactory>
    BindingBuilder<TFactory> BindFactory(std::string id = {});
    template <class TFactory>
    BindingBuilder<TFactory> BindFactory(Engine::Template productTemplate, std::string id = {});

    // An object pool (an Engine::ObjectPool<T> subclass) whose `initialSize` items are made from
    // the template when the pool is made (on first request, or at Start with NonLazy).
    template <class TPool>
    PoolBindingBuilder<TPool> BindPool(Engine::Template itemTemplate, int initialSize, std::string id = {});

    // ---- resolving ----

    // The service bound to T (and `id`), here or in a parent. Unbound: an error line naming the
    // type and id, then DI::ResolveError.
    template <class T>
    T& Resolve(std::string_view id = {}) {
        return *static_cast<T*>(ResolveRaw(typeid(T), id, &TypeName<T>, true));
    }
    // Null when nothing is bound or the given object was destroyed (no error line); errors while
    // making a bound service still throw.
    template <class T>
    T* TryResolve(std::string_view id = {}) {
        return static_cast<T*>(ResolveRaw(typeid(T), id, &TypeName<T>, false));
    }
    template <class T>
    bool HasBinding(std::string_view id = {}) const {
        return FindAnywhere(typeid(T), id) != nullptr;
    }

    // A fresh T filled from this container, owned by the caller.
    template <class T>
    std::unique_ptr<T> Instantiate() {
        auto made = std::make_unique<T>();
        if constexpr (Injectable<T>) {
            ReceiverScope scope(*this, &TypeName<T>);
            made->Inject(*this);
        }
        return made;
    }

    // What this container binds (not its parent), in binding order: for checks of the
    // composition and for error reports.
    struct BindingInfo {
        std::string type;  // "Olvan::Core::Events::EventManager"
        std::string id;
        bool single = true;  // false: transient
        std::string source;  // "new", "instance", "method", "factory" or "pool"
        bool nonLazy = false;
        bool withInterfaces = false;
        int poolSize = 0;  // items a pool makes when it is made
        bool hasTemplate = false;
    };
    std::vector<BindingInfo> Bindings() const;

    // ---- lifecycle ----

    // Makes the NonLazy singles in binding order, then calls every Initialize (services bound
    // WithInterfaces, in binding order), then ticks the ITickables once per frame in the frame
    // loop's PreUpdate phase while the container lives. Calling it again starts only bindings
    // added since.
    void Start();
    bool started() const { return _started; }
    // One pass over the ITickables; the frame loop calls this once Start has run.
    void Tick();

    // Fills one component from this container (its Inject), whether or not it was filled before.
    void InjectInto(Engine::Component& component);
    // Fills every component of the scene (hierarchy order) that has not been filled yet.
    void InjectScene(Engine::Scene& scene);
    // The same for one object and everything below it.
    void InjectGameObject(Engine::GameObject& root);

  private:
    enum class Scope { Single, Transient };

    // While alive, resolutions are recorded in the runtime's ResolveTrace (when there is one) as
    // made for `receiver`.
    class ReceiverScope {
      public:
        ReceiverScope(Container& container, std::string (*receiver)());
        ReceiverScope(Container& container, const std::type_info& receiver);
        ~ReceiverScope();
        ReceiverScope(const ReceiverScope&) = delete;
        ReceiverScope& operator=(const ReceiverScope&) = delete;

      private:
        ResolveTrace* _trace;
    };

    struct Product {
        void* object = nullptr;                          // points at the bound type T
        std::shared_ptr<Engine::detail::Liveness> life;  // set for scene objects: they can die
        IInitializable* initializable = nullptr;
        ITickable* tickable = nullptr;
    };

    struct Binding {
        explicit Binding(std::type_index t) : type(t) {}
        std::type_index type;
        std::string id;
        std::string (*typeName)() = nullptr;
        Scope scope = Scope::Single;
        bool nonLazy = false;
        bool withInterfaces = false;
        bool startDone = false;
        bool creating = false;
        std::function<Product(Container&, Binding&)> make;
        Product single;
        bool hasSingle = false;
        const char* source = "new";
        int poolSize = 0;
        bool hasTemplate = false;
        // Pools only: where the items go.
        std::string poolParentName;
        Engine::Ref<Engine::Transform> poolParent;
    };

    template <class T, class U>
    static Product MakeProduct(U* p) {
        Product out;
        out.object = static_cast<void*>(static_cast<T*>(p));
        if constexpr (std::is_base_of_v<Engine::Object, U>)
            if (p)
                out.life = static_cast<const Engine::Object*>(p)->liveness();
        if constexpr (std::is_base_of_v<IInitializable, U>)
            out.initializable = p;
        else if constexpr (std::is_polymorphic_v<U>)
            out.initializable = dynamic_cast<IInitializable*>(p);
        if constexpr (std::is_base_of_v<ITickable, U>)
            out.tickable = p;
        else if constexpr (std::is_polymorphic_v<U>)
            out.tickable = dynamic_cast<ITickable*>(p);
        return out;
    }

    // Makes a U with `new`, caches it when single (before its Inject, so two singles may receive
    // each other), then injects it, runs `afterInject` and keeps it.
    template <class T, class U>
    static std::function<Product(Container&, Binding&)> NewMaker(
        std::function<void(Container&, Binding&, U&)> afterInject = {}) {
        static_assert(!std::is_base_of_v<Engine::Component, U>,
                      "components live in scenes: bind them FromInstance, or through a factory or a pool");
        static_assert(!std::is_abstract_v<U>,
                      "an abstract service needs To<Concrete>(), FromInstance or FromMethod");
        static_assert(std::is_default_constructible_v<U>,
                      "the container makes services with their default constructor");
        return [afterInject](Container& c, Binding& b) {
            auto owned = std::make_shared<U>();
            U* raw = owned.get();
            Product product = MakeProduct<T>(raw);
            if (b.scope == Scope::Single) {
                b.single = product;
                b.hasSingle = true;
            }
            // Kept once ready, so that what it received (made during its Inject) is older and
            // outlives it when the container goes. Kept on failure too: others may already
            // hold it.
            try {
                if constexpr (Injectable<U>) {
                    ReceiverScope scope(c, &TypeName<U>);
                    raw->Inject(c);
                }
                if (afterInject)
                    afterInject(c, b, *raw);
            } catch (...) {
                c._owned.push_back(std::move(owned));
                throw;
            }
            c._owned.push_back(std::move(owned));
            return product;
        };
    }

    Binding& AddBinding(std::type_index type, std::string id, std::string (*typeName)());
    Binding* FindLocal(std::type_index type, std::string_view id) const;
    const Binding* FindAnywhere(std::type_index type, std::string_view id) const;
    void* ResolveRaw(std::type_index type, std::string_view id, std::string (*typeName)(), bool required);
    Product Obtain(Binding& binding);
    [[noreturn]] void Fail(const std::string& message) const;      // ResolveError
    [[noreturn]] void FailBind(const std::string& message) const;  // BindError
    Engine::Transform* PoolParent(Binding& binding);
    static std::string Describe(std::string (*typeName)(), std::string_view id);

    Container* _parent;
    Engine::Runtime* _runtime;
    Engine::Scene* _scene = nullptr;
    std::vector<std::unique_ptr<Binding>> _bindings;  // binding order
    std::vector<std::shared_ptr<void>> _owned;        // in the order they became ready
    struct Ticked {
        ITickable* tickable;
        std::shared_ptr<Engine::detail::Liveness> life;  // a scene component may be destroyed
    };
    std::vector<Ticked> _tickables;
    int _tickHook = 0;
    bool _started = false;
    bool _ticking = false;
};

template <class T>
class Container::BindingBuilder {
  public:
    BindingBuilder(Container& container, Binding& binding) : _container(container), _binding(binding) {}

    BindingBuilder& AsSingle() {
        _binding.scope = Scope::Single;
        return *this;
    }
    BindingBuilder& AsTransient() {
        _binding.scope = Scope::Transient;
        return *this;
    }
    // Made when the container starts even if nobody asks (only for singles).
    BindingBuilder& NonLazy() {
        _binding.nonLazy = true;
        return *this;
    }
    // Also registered as IInitializable / ITickable, whichever it is; made at Start.
    BindingBuilder& WithInterfaces() {
        _binding.withInterfaces = true;
        return *this;
    }
    // Hands out an existing object that the container does not own (an asset, a scene component).
    BindingBuilder& FromInstance(T* instance) {
        if (!instance)
            _container.FailBind("DI: null instance given for " + Describe(_binding.typeName, _binding.id));
        Product product = MakeProduct<T>(instance);
        _binding.make = [product](Container&, Binding&) { return product; };
        _binding.source = "instance";
        return *this;
    }
    // Each request (once, for a single) calls `method`; what it returns is not owned by the
    // container (a scene object built by the method belongs to its scene).
    BindingBuilder& FromMethod(std::function<T*(Container&)> method) {
        _binding.make = [method = std::move(method)](Container& c, Binding& b) {
            T* made = method(c);
            if (!made)
                c.Fail("DI: the method bound for " + Describe(b.typeName, b.id) + " made nothing");
            return MakeProduct<T>(made);
        };
        _binding.source = "method";
        return *this;
    }
    // Made as a U (which must derive from T) with `new`, owned by the container.
    template <class U>
    BindingBuilder& To() {
        static_assert(std::is_base_of_v<T, U>, "To<U>() needs U derived from the bound type");
        _binding.make = NewMaker<T, U>();
        return *this;
    }

  private:
    friend class Container;
    Container& _container;
    Binding& _binding;
};

template <class TPool>
class Container::PoolBindingBuilder {
  public:
    explicit PoolBindingBuilder(Binding& binding) : _binding(binding) {}

    // Items go under the scene's root object of this name, made if it does not exist.
    PoolBindingBuilder& Under(std::string rootObjectName) {
        _binding.poolParentName = std::move(rootObjectName);
        return *this;
    }
    // Items go under this transform.
    PoolBindingBuilder& Under(Engine::Transform* parent) {
        _binding.poolParent = parent;
        return *this;
    }
    PoolBindingBuilder& NonLazy() {
        _binding.nonLazy = true;
        return *this;
    }

  private:
    Binding& _binding;
};

template <class T>
Container::BindingBuilder<T> Container::Bind(std::string id) {
    Binding& b = AddBinding(typeid(T), std::move(id), &TypeName<T>);
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T> &&
                  !std::is_base_of_v<Engine::Component, T>)
        b.make = NewMaker<T, T>();
    return BindingBuilder<T>(*this, b);
}

template <class TFactory>
Container::BindingBuilder<TFactory> Container::BindFactory(std::string id) {
    auto builder = Bind<TFactory>(std::move(id));
    builder._binding.source = "factory";
    return builder;
}

template <class TFactory>
Container::BindingBuilder<TFactory> Container::BindFactory(Engine::Template productTemplate, std::string id) {
    static_assert(std::is_base_of_v<Engine::FactoryBase, TFactory>,
                  "a factory bound with a template derives from Engine::Factory");
    if (!productTemplate.valid())
        FailBind("DI: factory " + Describe(&TypeName<TFactory>, id) + " was given an empty template");
    Binding& b = AddBinding(typeid(TFactory), std::move(id), &TypeName<TFactory>);
    b.source = "factory";
    b.hasTemplate = true;
    b.make = NewMaker<TFactory, TFactory>(std::function<void(Container&, Binding&, TFactory&)>(
        [productTemplate](Container& c, Binding&, TFactory& f) { f.Setup(c, productTemplate); }));
    return BindingBuilder<TFactory>(*this, b);
}

template <class TPool>
Container::PoolBindingBuilder<TPool> Container::BindPool(Engine::Template itemTemplate, int initialSize,
                                                         std::string id) {
    static_assert(std::is_base_of_v<Engine::PoolBase, TPool>,
                  "BindPool needs an Engine::ObjectPool subclass");
    if (!itemTemplate.valid())
        FailBind("DI: pool " + Describe(&TypeName<TPool>, id) + " was given an empty template");
    if (initialSize < 0)
        FailBind("DI: pool " + Describe(&TypeName<TPool>, id) + " was given a negative size");
    Binding& b = AddBinding(typeid(TPool), std::move(id), &TypeName<TPool>);
    b.source = "pool";
    b.poolSize = initialSize;
    b.hasTemplate = true;
    b.make = NewMaker<TPool, TPool>(std::function<void(Container&, Binding&, TPool&)>(
        [itemTemplate, initialSize](Container& c, Binding& binding, TPool& pool) {
            pool.Setup(c, itemTemplate, initialSize, c.PoolParent(binding));
        }));
    return PoolBindingBuilder<TPool>(b);
}

}  // namespace DI
