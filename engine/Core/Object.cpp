/*
 * Gives each object an instance id and a shared liveness record, and passes destroy requests to a
 * runtime. Ids come from two process-wide counters, one going up from 1 and one down from -1,
 * picked by the layout flag at construction. The liveness record lasts as long as a handle holds
 * it, so a Ref can tell that its target is gone.
 */
#include "engine/Core/Object.h"

#include <limits>

#include "engine/Core/Component.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"

namespace Engine {

namespace {
struct IdCounters {
    int32_t nextPositive = 1;
    int32_t nextNegative = -1;
    bool buildingLayout = false;
};
IdCounters& Ids() {
    static IdCounters ids;
    return ids;
}

// A component not yet attached to an object has no scene to ask, so it falls back to the current
// runtime, which may be null.
Runtime* RuntimeOf(Object* obj) {
    if (auto* go = dynamic_cast<GameObject*>(obj))
        return &go->scene()->runtime();
    if (auto* c = dynamic_cast<Component*>(obj))
        if (c->gameObject())
            return &c->gameObject()->scene()->runtime();
    return Runtime::Current();
}
}  // namespace

Object::Object() : _life(std::make_shared<detail::Liveness>()) {
    IdCounters& ids = Ids();
    // Wrapping instead of overflowing: after two billion objects ids start over, and the
    // objects that old are long gone in any real session.
    if (ids.buildingLayout) {
        _instanceId = ids.nextPositive;
        ids.nextPositive = ids.nextPositive == std::numeric_limits<int32_t>::max() ? 1 : ids.nextPositive + 1;
    } else {
        _instanceId = ids.nextNegative;
        ids.nextNegative =
            ids.nextNegative == std::numeric_limits<int32_t>::min() ? -1 : ids.nextNegative - 1;
    }
}

Object::~Object() {
    // Handles turn null only here, so during OnDestroy a Ref to the object still yields it.
    _life->alive = false;
}

void Object::SetBuildingLayout(bool building) {
    Ids().buildingLayout = building;
}
bool Object::BuildingLayout() {
    return Ids().buildingLayout;
}

void Object::Destroy(Object* obj, float delay) {
    if (!obj || obj->_destroyRequested)
        return;
    // Queuing leaves _destroyRequested unset, so an object can be queued twice; once one entry has
    // freed it, the other finds an empty Ref.
    if (Runtime* rt = RuntimeOf(obj))
        rt->QueueDestroy(obj, delay);
}

void Object::DestroyImmediate(Object* obj) {
    if (!obj || obj->_destroyRequested)
        return;
    if (Runtime* rt = RuntimeOf(obj))
        rt->DestroyNow(obj);
}

}  // namespace Engine
