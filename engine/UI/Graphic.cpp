/*
 * Finds a graphic's rectangle and outermost canvas through its transform, giving null when that is
 * no RectTransform.
 */
#include "engine/UI/Graphic.h"

#include "engine/UI/Canvas.h"
#include "engine/UI/RectTransform.h"

namespace Engine {

RectTransform* Graphic::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

Canvas* Graphic::canvas() const {
    RectTransform* rt = rectTransform();
    return rt ? rt->rootCanvas() : nullptr;
}

}  // namespace Engine
