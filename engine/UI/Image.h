#pragma once

#include <memory>

#include "engine/Render/Sprite.h"
#include "engine/UI/Graphic.h"

namespace Engine {

// A sprite (or a plain colour when it has none) stretched over its rectangle, optionally shown
// as a radial fill: a pie of fillAmount x 360 degrees starting at fillOrigin.
class Image : public Graphic {
  public:
    enum class Type : uint8_t { Simple, Filled };
    enum class FillMethod : uint8_t { Radial360 };
    // Where a radial fill starts.
    enum class Origin360 : uint8_t { Bottom, Right, Top, Left };

    Image() : Graphic(GraphicKind::Image) {}

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    Origin360 fillOrigin = Origin360::Bottom;
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const { return _fillAmount; }
    // Clamped to 0..1; not-a-number reads as 0.
    void SetFillAmount(float amount);

    // The rectangle takes the sprite's size in pixels (at 100 pixels per unit: a sprite made
    // for 200 pixels per unit shows at half its pixel size).
    void SetNativeSize();

    // The pie of a filled image, in degrees counter-clockwise from +x (y up): where it starts
    // and how far it sweeps (negative sweeps clockwise).
    float FillStartDegrees() const;
    float FillSweepDegrees() const;
    // Whether a point of the rectangle is drawn, in fractions of the rectangle (0..1, (0, 0)
    // bottom-left). Always true for simple images.
    bool IsFilledAt(Vector2 normalized) const;

  private:
    float _fillAmount = 1.0f;
};

}  // namespace Engine
