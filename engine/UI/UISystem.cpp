#include "engine/UI/UISystem.h"

#include <algorithm>

#include "engine/Core/GameObject.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/RectTransform.h"

namespace Engine {

UISystem::UISystem(Runtime& runtime) : _runtime(runtime) {
    _canvases.reserve(16);
    _drawList.reserve(256);
    _hook = runtime.loop().AddHook(FramePhase::Input, [this] { UpdateLayouts(); });
}

UISystem::~UISystem() {
    _runtime.loop().RemoveHook(_hook);
}

namespace {
// Draw order of root canvases; creation order makes it total, so no two canvases tie.
bool CanvasDrawsBefore(const Canvas* a, const Canvas* b) {
    bool aWorld = a->renderMode() == CanvasRenderMode::WorldSpace;
    bool bWorld = b->renderMode() == CanvasRenderMode::WorldSpace;
    if (aWorld != bWorld)
        return aWorld;  // the world's UI sits under the screen's
    if (a->sortingOrder() != b->sortingOrder())
        return a->sortingOrder() < b->sortingOrder();
    return a->creationOrder() < b->creationOrder();
}
}  // namespace

void UISystem::SortCanvases() {
    if (_sorted)
        return;
    std::sort(_canvases.begin(), _canvases.end(), CanvasDrawsBefore);
    _sorted = true;
}

void UISystem::AddCanvas(Canvas* canvas) {
    // Pooled markers bring world canvases in and out all the time: the list stays sorted, so
    // a canvas goes straight to its place and is found there again.
    SortCanvases();
    auto at = std::lower_bound(_canvases.begin(), _canvases.end(), canvas, CanvasDrawsBefore);
    if (at != _canvases.end() && *at == canvas)
        return;
    _canvases.insert(at, canvas);
}

bool UISystem::Unlist(Canvas* canvas) {
    SortCanvases();
    auto at = std::lower_bound(_canvases.begin(), _canvases.end(), canvas, CanvasDrawsBefore);
    if (at == _canvases.end() || *at != canvas)
        return false;
    _canvases.erase(at);
    return true;
}

void UISystem::RemoveCanvas(Canvas* canvas) {
    Unlist(canvas);
    // The draw list may point into the canvas that is going away.
    _drawList.clear();
}

const std::vector<Canvas*>& UISystem::canvases() {
    SortCanvases();
    return _canvases;
}

void UISystem::UpdateLayouts(bool force) {
    for (Canvas* c : _canvases)
        c->UpdateLayout(force);
}

UISystem::GroupState UISystem::GroupStateOf(const GameObject* go) {
    GroupState state;
    for (; go; go = go->parentObject()) {
        bool stop = false;
        for (const auto& c : go->components()) {
            auto* g = dynamic_cast<const CanvasGroup*>(c.get());
            if (!g || c->IsDestroyed() || !g->enabled())
                continue;
            state.alpha *= g->alpha;
            state.interactable = state.interactable && g->interactable;
            state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
            stop = stop || g->ignoreParentGroups;
        }
        if (stop)
            break;
    }
    return state;
}

void UISystem::Collect(GameObject* go, Canvas* canvas, float alpha, bool interactable, bool blocks) {
    if (!go->activeInHierarchy() || go->IsDestroyed())
        return;
    // One pass over the components: the object's graphics go on the list at once and take the
    // object's own groups once all of them are known.
    const Component* own = go->transform();
    const size_t first = _drawList.size();
    for (const auto& c : go->components()) {
        Component* component = c.get();
        if (component == own || component->IsDestroyed())
            continue;
        if (auto* graphic = dynamic_cast<Graphic*>(component)) {
            if (!graphic->enabled())
                continue;
            if (auto* rect = dynamic_cast<RectTransform*>(go->transform()))
                _drawList.push_back({graphic, canvas, rect});
            continue;
        }
        auto* g = dynamic_cast<const CanvasGroup*>(component);
        if (!g || !g->enabled())
            continue;
        if (g->ignoreParentGroups) {
            alpha = 1.0f;
            interactable = true;
            blocks = true;
        }
        alpha *= g->alpha;
        interactable = interactable && g->interactable;
        blocks = blocks && g->blocksRaycasts;
    }
    for (size_t i = first; i < _drawList.size(); ++i) {
        _drawList[i].alpha = alpha;
        _drawList[i].blocksRaycasts = blocks;
        _drawList[i].interactable = interactable;
    }
    for (const auto& child : go->children())
        Collect(child.get(), canvas, alpha, interactable, blocks);
}

const std::vector<UIDrawItem>& UISystem::BuildDrawList() {
    _drawList.clear();
    for (Canvas* canvas : canvases()) {
        if (!canvas->isActiveAndEnabled() || !canvas->rectTransform())
            continue;
        GameObject* go = canvas->gameObject();
        GroupState above = GroupStateOf(go->parentObject());
        Collect(go, canvas, above.alpha, above.interactable, above.blocksRaycasts);
    }
    return _drawList;
}

const UIDrawItem* UISystem::Raycast(Vector2 screen) {
    for (auto it = _drawList.rbegin(); it != _drawList.rend(); ++it) {
        if (!it->graphic->raycastTarget || !it->blocksRaycasts)
            continue;
        if (it->rect->ContainsScreenPoint(screen))
            return &*it;
    }
    return nullptr;
}

}  // namespace Engine
