/*
 * Computes an image's fill amount, native size and radial pie; IsFilledAt tests a single point
 * against the same start angle and direction that the degree getters report.
 */
#include "engine/UI/Image.h"

#include <cmath>

#include "engine/Math/Mathf.h"
#include "engine/UI/RectTransform.h"

namespace Engine {

void Image::SetFillAmount(float amount) {
    _fillAmount = std::isnan(amount) ? 0.0f : Mathf::Clamp01(amount);
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!sprite || !rt)
        return;
    // Canvases count 100 sprite pixels per unit as one reference pixel each.
    float scale = 100.0f / (sprite->pixelsPerUnit > 0.0f ? sprite->pixelsPerUnit : 100.0f);
    rt->SetSize({sprite->textureRect.width * scale, sprite->textureRect.height * scale});
}

float Image::FillStartDegrees() const {
    switch (fillOrigin) {
        case Origin360::Bottom:
            return -90.0f;
        case Origin360::Right:
            return 0.0f;
        case Origin360::Top:
            return 90.0f;
        case Origin360::Left:
            return 180.0f;
    }
    return -90.0f;
}

float Image::FillSweepDegrees() const {
    float sweep = 360.0f * (type == Type::Filled ? _fillAmount : 1.0f);
    return fillClockwise ? -sweep : sweep;
}

bool Image::IsFilledAt(Vector2 normalized) const {
    if (type == Type::Simple || _fillAmount >= 1.0f)
        return true;
    if (_fillAmount <= 0.0f)
        return false;
    Vector2 v = normalized - Vector2{0.5f, 0.5f};
    // The centre has no direction to measure, and it belongs to every pie that is not empty.
    if (v.sqrMagnitude() == 0.0f)
        return true;
    float angle = std::atan2(v.y, v.x) * Mathf::Rad2Deg;
    float start = FillStartDegrees();
    // Degrees travelled from the start in the fill's direction, wrapped below to 0..360. Clockwise
    // from Bottom, the middle of the left edge is at 180, so -90 - 180 = -270 wraps to 90 and is
    // drawn once fillAmount reaches 0.25.
    float along = fillClockwise ? start - angle : angle - start;
    along = std::fmod(along, 360.0f);
    if (along < 0.0f)
        along += 360.0f;
    return along <= 360.0f * _fillAmount;
}

}  // namespace Engine
