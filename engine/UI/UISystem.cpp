#include "engine/UI/UISystem.h"

#include <algorithm>
#include <climits>

#include "engine/Core/GameObject.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/RectTransform.h"

namespace Engine {

UISystem::UISystem(Runtime& runtime) : _runtime(runtime) {
    _canvases.reserve(64);
    _keys.reserve(64);
    _waiting.reserve(16);
    _waitingKeys.reserve(16);
    _drawList.reserve(256);
    _hook = runtime.loop().AddHook(FramePhase::Input, [this] { UpdateLayouts(); });
}

UISystem::~UISystem() {
    _runtime.loop().RemoveHook(_hook);
}

UISystem::CanvasKey UISystem::KeyOf(const Canvas& canvas) {
    // The world's UI sits under the screen's.
    return {canvas.renderMode() != CanvasRenderMode::WorldSpace, canvas.sortingOrder(),
            canvas.creationOrder()};
}

void UISystem::Settle(bool allHoles) {
    if (!_sorted) {
        // A key changed under the list: everything is placed afresh.
        std::erase(_canvases, nullptr);
        _canvases.insert(_canvases.end(), _waiting.begin(), _waiting.end());
        std::sort(_canvases.begin(), _canvases.end(),
                  [](const Canvas* a, const Canvas* b) { return KeyOf(*a) < KeyOf(*b); });
        _keys.clear();
        for (const Canvas* c : _canvases)
            _keys.push_back(KeyOf(*c));
        _waiting.clear();
        _waitingKeys.clear();
        _holes = 0;
        _sorted = true;
        return;
    }
    // Closing the holes moves everything after the first one; done once they are an eighth of
    // the list, it costs each removal a few moves however long the list.
    if (_holes > 0 && (allHoles || _holes * 8 >= _canvases.size())) {
        size_t w = _firstHole;
        for (size_t r = _firstHole; r < _canvases.size(); ++r)
            if (Canvas* c = _canvases[r]) {
                _canvases[w] = c;
                _keys[w] = _keys[r];
                ++w;
            }
        _canvases.resize(w);
        _keys.resize(w);
        _holes = 0;
    }
    if (_waiting.empty())
        return;
    // The newcomers go in from the back, in place: only what sorts after the first of them
    // moves (holes with their keys, so they stay where binary search finds them).
    size_t listed = _canvases.size(), waiting = _waiting.size(), out = listed + waiting;
    _canvases.resize(out);
    _keys.resize(out);
    while (waiting > 0) {
        --out;
        if (listed > 0 && _waitingKeys[waiting - 1] < _keys[listed - 1]) {
            --listed;
            _canvases[out] = _canvases[listed];
            _keys[out] = _keys[listed];
        } else {
            --waiting;
            _canvases[out] = _waiting[waiting];
            _keys[out] = _waitingKeys[waiting];
        }
    }
    // Holes only ever move up, so the first one is still at or after _firstHole.
    _waiting.clear();
    _waitingKeys.clear();
}

void UISystem::AddCanvas(Canvas* canvas) {
    if (!_sorted)
        Settle(false);
    const CanvasKey key = KeyOf(*canvas);
    const auto at = std::lower_bound(_keys.begin(), _keys.end(), key);
    if (at != _keys.end() && *at == key) {
        Canvas*& slot = _canvases[static_cast<size_t>(at - _keys.begin())];
        if (slot == canvas)
            return;
        if (!slot) {
            // A pooled canvas back under the key it left with: its hole is its place.
            slot = canvas;
            --_holes;
            return;
        }
    }
    const auto wait = std::lower_bound(_waitingKeys.begin(), _waitingKeys.end(), key);
    const auto wi = wait - _waitingKeys.begin();
    if (wait != _waitingKeys.end() && *wait == key)
        return;
    _waiting.insert(_waiting.begin() + wi, canvas);
    _waitingKeys.insert(wait, key);
}

bool UISystem::Unlist(Canvas* canvas) {
    if (!_sorted)
        Settle(false);
    const CanvasKey key = KeyOf(*canvas);
    const auto i = static_cast<size_t>(std::lower_bound(_keys.begin(), _keys.end(), key) - _keys.begin());
    if (i < _canvases.size() && _canvases[i] == canvas) {
        _canvases[i] = nullptr;
        _firstHole = _holes == 0 ? i : std::min(_firstHole, i);
        ++_holes;
        return true;
    }
    // Newcomers since the last walk: a frame's worth at most.
    const auto wait = std::lower_bound(_waitingKeys.begin(), _waitingKeys.end(), key);
    const auto wi = wait - _waitingKeys.begin();
    if (wait == _waitingKeys.end() || _waiting[static_cast<size_t>(wi)] != canvas)
        return false;
    _waiting.erase(_waiting.begin() + wi);
    _waitingKeys.erase(wait);
    return true;
}

void UISystem::RemoveCanvas(Canvas* canvas) {
    Unlist(canvas);
    // The draw list may point into the canvas that is going away.
    _drawList.clear();
}

const std::vector<Canvas*>& UISystem::canvases() {
    Settle(true);
    return _canvases;
}

void UISystem::UpdateLayouts(bool force) {
    // The walk at the start of every frame merges the newcomers in, so they never wait long.
    Settle(false);
    // Only screen canvases have a layout of their own, and they sort after every world canvas:
    // the map's thousand markers are not visited. A canvas that goes while the layouts run only
    // leaves a hole and one that comes waits beside the list, so the walk may hold on to it.
    const auto screens = std::lower_bound(_keys.begin(), _keys.end(), CanvasKey{true, INT_MIN, 0});
    const auto end = _canvases.end();
    for (auto it = _canvases.begin() + (screens - _keys.begin()); it != end; ++it)
        if (Canvas* c = *it)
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
    Settle(false);
    for (Canvas* canvas : _canvases) {
        if (!canvas || !canvas->isActiveAndEnabled() || !canvas->rectTransform())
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
