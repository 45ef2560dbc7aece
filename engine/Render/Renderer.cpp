#include "engine/Render/Renderer.h"

#include "engine/Core/GameObject.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Render/RenderList.h"

namespace Engine {

namespace {
uint64_t NextCreationOrder() {
    static uint64_t next = 0;
    return ++next;
}
}  // namespace

Renderer::Renderer(RendererKind kind) : _kind(kind), _creationOrder(NextCreationOrder()) {}

void Renderer::SetSortingOrder(int order) {
    if (order == _sortingOrder)
        return;
    auto* list = _listed ? gameObject()->scene()->runtime().Find<RenderList>() : nullptr;
    // Out under the old order and back in under the new one: only this renderer moves.
    if (list)
        list->Remove(this);
    _sortingOrder = order;
    if (list)
        list->Add(this);
}

void Renderer::SetStatic(bool value) {
    if (value == _static)
        return;
    auto* list = _listed ? gameObject()->scene()->runtime().Find<RenderList>() : nullptr;
    // Out and back in: the list works out again where its static layer ends.
    if (list)
        list->Remove(this);
    _static = value;
    if (list)
        list->Add(this);
}

void Renderer::StaticLayerChanged() {
    if (auto* list = gameObject()->scene()->runtime().Find<RenderList>())
        list->StaticLayerChanged();
}

void Renderer::OnEnable() {
    gameObject()->scene()->runtime().Get<RenderList>().Add(this);
}

void Renderer::OnDisable() {
    if (auto* list = gameObject()->scene()->runtime().Find<RenderList>())
        list->Remove(this);
}

// Not the virtual OnDisable: a subclass's own switch-off work has already run by now.
void Renderer::OnDestroy() {
    Renderer::OnDisable();
}

}  // namespace Engine
