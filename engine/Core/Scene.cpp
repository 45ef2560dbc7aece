/*
 * Builds, searches and tears down one scene's tree of objects. The root list and each object's
 * child list own what is in them, so the pointers handed out are borrowed. Construction enters the
 * scene in the runtime's list; destruction empties the roots before leaving that list, unless the
 * scene is already detached.
 */
#include "engine/Core/Scene.h"

#include "engine/Core/Runtime.h"

namespace Engine {

Scene::Scene(Runtime& runtime, std::string name, int buildIndex)
    : _runtime(runtime), _name(std::move(name)), _buildIndex(buildIndex) {
    _runtime.AddScene(this);
}

Scene::~Scene() {
    if (_detached)
        return;
    Clear();
    _runtime.RemoveScene(this);
}

void Scene::Clear() {
    // Relies on DestroyNow taking the object out of _roots, since nothing else here shortens the
    // list.
    while (!_roots.empty())
        _runtime.DestroyNow(_roots.back());
}

void Scene::ReleaseWake() {
    // After two holds the first release leaves 1 and returns; the second reaches 0 and wakes. A
    // release without a hold does nothing.
    if (_wakeHolds == 0 || --_wakeHolds > 0)
        return;
    _runtime.WakeHeld();
}

GameObject* Scene::NewObject(std::string objectName, Transform* parent) {
    Scene* owner = parent ? parent->gameObject()->scene() : this;
    auto owned = std::unique_ptr<GameObject>(new GameObject(owner, std::move(objectName)));
    GameObject* go = owned.get();
    if (parent) {
        GameObject* p = parent->gameObject();
        go->SetParentObject(p);
        // The object has no transform yet; CreateGameObject attaches it after this returns.
        go->SetActiveInHierarchyFlag(p->activeInHierarchy());
        p->_children.Append(std::move(owned));
    } else {
        owner->_roots.Append(std::move(owned));
    }
    return go;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(_roots.size());
    for (const auto& r : _roots.walk())
        out.push_back(r.get());
    return out;
}

GameObject* Scene::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (const auto& r : _roots.walk()) {
        if (r->name != first || r->IsDestroyed())
            continue;
        if (slash == std::string_view::npos)
            return r.get();
        // If the rest of the path is not under this root, the search goes on to the next root of
        // the same name.
        if (Transform* t = r->transform()->Find(path.substr(slash + 1)))
            return t->gameObject();
    }
    return nullptr;
}

namespace {
void Collect(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    go->childList().EachQuietly([&out](GameObject* child) { Collect(child, out); });
}
}  // namespace

std::vector<GameObject*> Scene::AllObjects() const {
    std::vector<GameObject*> out;
    for (const auto& r : _roots.walk())
        Collect(r.get(), out);
    return out;
}

GameObject* Scene::FindActive(std::string_view name) const {
    for (GameObject* go : AllObjects())
        if (go->name == name && go->activeInHierarchy())
            return go;
    return nullptr;
}

}  // namespace Engine
