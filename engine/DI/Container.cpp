/*
 * Makes, keeps and hands out services, and fills components with them. A request climbs from this
 * container through its parents to the nearest binding, and the container holding that binding
 * makes the product. Start makes the services that cannot wait, initializes them and hooks Tick
 * into the frame loop, which then drives the tickable ones. Injection walks an object tree in
 * hierarchy order and fills each component through the runtime. Resolving problems are logged and
 * thrown as ResolveError, binding mistakes as BindError.
 */
#include "engine/DI/Container.h"

#include <algorithm>

#include "engine/DI/ResolveTrace.h"

#include "engine/Core/GameObject.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Log/Log.h"

namespace DI {

Container::Container(Container* parent, Engine::Runtime* runtime)
    : _parent(parent),
      _runtime(runtime ? runtime : (parent ? parent->_runtime : Engine::Runtime::Current())) {}

Container::~Container() {
    // The hook calls back into this container, so it goes before anything it would touch. The
    // runtime must therefore still be alive here if Start added a hook.
    if (_tickHook != 0 && _runtime)
        _runtime->loop().RemoveHook(_tickHook);
    _tickables.clear();
    // Newest first: a service may still use what it was given while it goes.
    while (!_owned.empty())
        _owned.pop_back();
}

Container::ReceiverScope::ReceiverScope(Container& container, std::string (*receiver)())
    : _trace(container._runtime ? container._runtime->Find<ResolveTrace>() : nullptr) {
    // The receiver's name is built only when a trace exists; Find never makes one, so untraced
    // runs skip that cost.
    if (_trace)
        _trace->PushReceiver(receiver());
}

Container::ReceiverScope::ReceiverScope(Container& container, const std::type_info& receiver)
    : _trace(container._runtime ? container._runtime->Find<ResolveTrace>() : nullptr) {
    if (_trace)
        _trace->PushReceiver(TypeName(receiver));
}

Container::ReceiverScope::~ReceiverScope() {
    if (_trace)
        _trace->PopReceiver();
}

void Container::InjectInto(Engine::Component& component) {
    // The scope lasts for the whole Inject call, so what the component resolves in it is traced
    // under the component's type.
    ReceiverScope scope(*this, typeid(component));
    component.Inject(*this);
}

Engine::Scene* Container::scene() const {
    for (const Container* c = this; c; c = c->_parent)
        if (c->_scene)
            return c->_scene;
    return nullptr;
}

std::string Container::Describe(std::string (*typeName)(), std::string_view id) {
    std::string out = "'" + typeName() + "'";
    if (!id.empty())
        out += " with id \"" + std::string(id) + "\"";
    return out;
}

void Container::Fail(const std::string& message) const {
    // Logged before throwing, so the message is kept even when a caller catches the error.
    Engine::Log::Error(message);
    throw ResolveError(message);
}

void Container::FailBind(const std::string& message) const {
    Engine::Log::Error(message);
    throw BindError(message);
}

Container::Binding& Container::AddBinding(std::type_index type, std::string id, std::string (*typeName)()) {
    // Only this container is searched: a child may bind what its parent binds, and its own binding
    // then wins for requests made through it.
    if (FindLocal(type, id))
        FailBind("DI: " + Describe(typeName, id) + " is bound twice");
    auto binding = std::make_unique<Binding>(type);
    binding->id = std::move(id);
    binding->typeName = typeName;
    _bindings.push_back(std::move(binding));
    // Each binding has its own allocation, so this reference stays valid when later bindings make
    // the vector grow.
    return *_bindings.back();
}

Container::Binding* Container::FindLocal(std::type_index type, std::string_view id) const {
    for (const auto& b : _bindings)
        if (b->type == type && b->id == id)
            return b.get();
    return nullptr;
}

const Container::Binding* Container::FindAnywhere(std::type_index type, std::string_view id) const {
    for (const Container* c = this; c; c = c->_parent)
        if (const Binding* b = c->FindLocal(type, id))
            return b;
    return nullptr;
}

void* Container::ResolveRaw(std::type_index type, std::string_view id, std::string (*typeName)(),
                            bool required) {
    // A service is made by the container that binds it, so a project-wide single never
    // receives something from the scene that happened to ask first.
    for (Container* c = this; c; c = c->_parent) {
        Binding* b = c->FindLocal(type, id);
        if (!b)
            continue;
        Product product = c->Obtain(*b);
        // Recorded before the check below, so a request that meets a destroyed product still shows
        // up in the trace, with a null object.
        if (_runtime)
            if (ResolveTrace* trace = _runtime->Find<ResolveTrace>())
                trace->Record(typeName(), std::string(id),
                              product.life && !product.life->alive ? nullptr : product.object);
        // A product without a life record is not tracked and counts as alive.
        if (product.life && !product.life->alive) {
            if (!required)
                return nullptr;  // like any handle to a destroyed object
            Fail("DI: " + Describe(typeName, id) + " was destroyed");
        }
        return product.object;
    }
    // Not being required excuses a missing binding or a destroyed product; an error while making
    // the service is still thrown.
    if (!required)
        return nullptr;
    Fail("DI: cannot resolve " + Describe(typeName, id) + ": nothing is bound");
}

// Lists this container's own bindings, not its parents', and makes no service to do so.
std::vector<Container::BindingInfo> Container::Bindings() const {
    std::vector<BindingInfo> out;
    out.reserve(_bindings.size());
    for (const auto& b : _bindings)
        out.push_back({b->typeName(), b->id, b->scope == Scope::Single, b->source, b->nonLazy, b->withInterfaces,
                       b->poolSize, b->hasTemplate});
    return out;
}

Container::Product Container::Obtain(Binding& b) {
    if (b.scope == Scope::Single && b.hasSingle)
        return b.single;
    if (!b.make)
        Fail("DI: " + Describe(b.typeName, b.id) +
             " has no way to be made (bind it To, FromInstance or FromMethod)");
    // If A needs B and B needs A, the second request for A arrives while its flag is still set and
    // fails here instead of recursing without end.
    if (b.creating)
        Fail("DI: " + Describe(b.typeName, b.id) + " needs itself to be made");
    b.creating = true;
    // Clears the flag on return and on a throw alike; otherwise one failed attempt would make
    // later ones look like a cycle.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{b.creating};
    Product product;
    try {
        product = b.make(*this, b);
    } catch (...) {
        // A single that failed halfway is not handed out; the next request tries again.
        b.single = Product{};
        b.hasSingle = false;
        throw;
    }
    if (b.scope == Scope::Single) {
        b.single = product;
        b.hasSingle = true;
    }
    return product;
}

Engine::Transform* Container::PoolParent(Binding& b) {
    // A given parent comes first, then a living root of the wanted name, then a new root. The new
    // one is found by name on the next call, so items share it. Null means that no parent was
    // asked for.
    if (Engine::Transform* given = b.poolParent.Get())
        return given;
    if (b.poolParentName.empty())
        return nullptr;
    Engine::Scene* target = scene();
    if (!target)
        Fail("DI: pool " + Describe(b.typeName, b.id) + " has no scene to put its items in");
    for (Engine::GameObject* root : target->GetRootGameObjects())
        if (root->name == b.poolParentName && !root->IsDestroyed())
            return root->transform();
    return target->CreateGameObject(b.poolParentName)->transform();
}

// May be called again after more bindings are added: startDone limits each call to the new ones.
// Bindings added while the services below are being made wait for the next call.
void Container::Start() {
    bool first = !_started;
    _started = true;
    std::vector<Binding*> fresh;
    // Index loop: making a service may bind more.
    for (size_t i = 0; i < _bindings.size(); ++i) {
        Binding* b = _bindings[i].get();
        if (b->startDone)
            continue;
        b->startDone = true;
        fresh.push_back(b);
    }
    std::vector<std::pair<Binding*, Product>> made;
    for (Binding* b : fresh)
        if (b->nonLazy || b->withInterfaces)
            made.emplace_back(b, Obtain(*b));
    // The passes are kept apart so that every service of this call exists before the first
    // Initialize runs and may use the others.
    for (auto& [b, product] : made) {
        if (!b->withInterfaces)
            continue;
        if (product.tickable)
            _tickables.push_back({product.tickable, product.life});
    }
    for (auto& [b, product] : made)
        if (b->withInterfaces && product.initializable)
            product.initializable->Initialize();
    // Hooked once; tickables from later calls join the list this hook already walks.
    if (first && _runtime)
        _tickHook = _runtime->loop().AddHook(Engine::FramePhase::PreUpdate, [this] { Tick(); });
}

void Container::Tick() {
    // A nested call returns at once, so a service that sets off another frame from its Tick does
    // not tick the list again inside this pass.
    if (_ticking)
        return;
    _ticking = true;
    // Index loop: a Tick may start more services.
    for (size_t i = 0; i < _tickables.size(); ++i) {
        Ticked& t = _tickables[i];
        // The entry must not be used after this call: a Tick that starts services may grow the
        // vector and move its entries.
        if (!t.life || t.life->alive)
            t.tickable->Tick();
    }
    _ticking = false;
}

void Container::InjectGameObject(Engine::GameObject& root) {
    std::vector<Engine::Ref<Engine::Component>> components;
    std::vector<Engine::GameObject*> stack{&root};
    // Hierarchy order: parent before children, siblings in order.
    std::vector<Engine::GameObject*> order;
    while (!stack.empty()) {
        Engine::GameObject* go = stack.back();
        stack.pop_back();
        order.push_back(go);
        const size_t firstChild = stack.size();
        for (const auto& child : go->children())
            stack.push_back(child.get());
        // The stack hands out its last entry first, so siblings are turned round. For a root with
        // children A and B, and A1 under A, the order comes out as root, A, A1, B.
        std::reverse(stack.begin() + static_cast<std::ptrdiff_t>(firstChild), stack.end());
    }
    for (Engine::GameObject* go : order)
        for (const auto& c : go->components())
            if (c.get() != go->transform())
                components.emplace_back(c.get());
    // Handles: an Inject may destroy something further down the list.
    for (auto& ref : components)
        if (Engine::Component* c = ref.Get())
            Engine::Runtime::InjectEarly(*c, *this);
}

void Container::InjectScene(Engine::Scene& target) {
    // Handles again, as injecting one root may destroy another. Roots added meanwhile are not part
    // of this pass.
    std::vector<Engine::Ref<Engine::GameObject>> roots;
    for (Engine::GameObject* root : target.GetRootGameObjects())
        roots.emplace_back(root);
    for (auto& ref : roots)
        if (Engine::GameObject* root = ref.Get())
            InjectGameObject(*root);
}

}  // namespace DI
