#pragma once

#include <cstdint>

#include "engine/Core/Component.h"
#include "engine/Render/Color.h"

namespace Engine {

class Canvas;
class RectTransform;

enum class GraphicKind : uint8_t { Image, Text };

// Something a canvas draws inside its RectTransform.
class Graphic : public Component {
  public:
    GraphicKind kind() const { return _kind; }

    Color color = Color::white();
    // Whether taps stop here; off for decoration that must not steal a tap from what is below.
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    Canvas* canvas() const;

    // Set by a button or toggle for its pressed and disabled looks.
    Color tint() const { return _tint; }
    void SetTint(Color tint) { _tint = tint; }

    // The colour to draw: colour times tint times the alpha of the canvas groups above.
    Color DrawColor(float groupAlpha) const {
        Color c = color * _tint;
        c.a *= groupAlpha;
        return c;
    }

  protected:
    explicit Graphic(GraphicKind kind) : _kind(kind) {}

  private:
    GraphicKind _kind;
    Color _tint = Color::white();
};

}  // namespace Engine
