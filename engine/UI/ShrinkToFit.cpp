/*
 * Fits an element into its parent with one even scale, worked out again on each Fit but written to
 * the transforms only when it differs from the last.
 */
#include "engine/UI/ShrinkToFit.h"

#include <algorithm>

#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"

namespace Engine {

float ShrinkToFit::ScaleFor(Vector2 size, Vector2 parentSize, Vector2 reserved) {
    // The tighter axis decides: 200x100 in a 150x100 parent, nothing reserved, gives min(1, 0.75,
    // 1) = 0.75. An axis without size is left out, which avoids dividing by zero.
    float scale = 1.0f;
    if (size.x > 0.0f)
        scale = std::min(scale, (parentSize.x - reserved.x) / size.x);
    if (size.y > 0.0f)
        scale = std::min(scale, (parentSize.y - reserved.y) / size.y);
    // Nothing left to fit into: a tenth still shows something rather than a point or a flip.
    return std::max(scale, 0.1f);
}

void ShrinkToFit::Fit() {
    auto* rt = dynamic_cast<RectTransform*>(transform());
    auto* parent = rt ? dynamic_cast<RectTransform*>(rt->parent()) : nullptr;
    if (!parent)
        return;
    const float s = ScaleFor(rt->rect().size(), parent->rect().size(), reserved);
    // _applied starts at 0, below ScaleFor's floor of 0.1, so the first fit is written even when
    // the scale is 1.
    if (s == _applied)
        return;
    _applied = s;
    rt->SetLocalScale({s, s, 1.0f});
    if (keepTextSize)
        for (Text* text : GetComponentsInChildren<Text>(true))
            text->transform()->SetLocalScale({1.0f / s, 1.0f / s, 1.0f});
}

}  // namespace Engine
