/*
 * Runs a stored build function into a scene object while the runtime holds waking back: create the
 * root, build, inject, call beforeWake, then release. Both constructors store a builder that takes
 * values, so Instantiate has a single path. A standard exception on the way destroys the
 * half-built root and yields null.
 */
#include "engine/Pools/Template.h"

#include <exception>

#include "engine/Core/GameObject.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/DI/Container.h"
#include "engine/Log/Log.h"

namespace Engine {

Template::Template(std::string name, Builder builder, nlohmann::json values)
    : _name(std::move(name)), _values(std::move(values)) {
    // Wrapped only when set: a lambda around an empty function would make valid() answer true.
    if (builder)
        _builder = [b = std::move(builder)](GameObject& root, const nlohmann::json&) { b(root); };
}

Template::Template(std::string name, ValuesBuilder builder, nlohmann::json values)
    : _name(std::move(name)), _builder(std::move(builder)), _values(std::move(values)) {}

GameObject* Template::Instantiate(Scene& scene, Transform* parent) const {
    return Instantiate(scene, parent, {});
}

GameObject* Template::Instantiate(Scene& scene, Transform* parent, const Options& options) const {
    if (!valid()) {
        Log::Error("Template '" + _name + "' is empty: nothing to build");
        return nullptr;
    }
    Scene& target = parent ? *parent->gameObject()->scene() : scene;
    Runtime& runtime = target.runtime();
    runtime.HoldWake();
    GameObject* root = nullptr;
    try {
        root = target.CreateGameObject(_name, parent);
        // Done before the builder adds anything, so the components are still under an inactive
        // root when the hold ends.
        if (!options.active)
            root->SetActive(false);
        _builder(*root, _values);
        if (DI::Container* injector = options.injector ? options.injector : target.container())
            injector->InjectGameObject(*root);
        if (options.beforeWake)
            options.beforeWake(*root);
    } catch (const std::exception& e) {
        // Half an object is worse than none: it goes before anything in it wakes.
        if (root)
            Object::DestroyImmediate(root);
        runtime.ReleaseWake();
        Log::Error("Template '" + _name + "' failed to build: " + e.what());
        return nullptr;
    }
    // The handle is taken before the release, since a raw pointer could not tell that an Awake
    // destroyed the root.
    Ref<GameObject> product(root);
    runtime.ReleaseWake();
    return product.Get();  // an Awake may have destroyed it again
}

}  // namespace Engine
