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

    // Set by a button or toggle for its pressed and disabled looks. A tint multiplies the
    // colour; a replacing one stands in for it (keeping the colour's alpha, so an invisible
    // hit area stays invisible), which is how a green button turns grey rather than a darker
    // green.
    Color tint() const { return _tint; }
    bool tintReplacesColor() const { return _tintReplaces; }
    void SetTint(Color tint, bool replacesColor = false) {
        _tint = tint;
        _tintReplaces = replacesColor;
    }

    // The colour to draw: colour times tint (or the replacing tint) times the alpha of the
    // canvas groups above.
    Color DrawColor(float groupAlpha) const {
        Color c = _tintReplaces ? Color(_tint.r, _tint.g, _tint.b, color.a * _tint.a) : color * _tint;
        c.a *= groupAlpha;
        return c;
    }

  protected:
    explicit Graphic(GraphicKind kind) : _kind(kind) {}

  private:
    GraphicKind _kind;
    Color _tint = Color::white();
    bool _tintReplaces = false;
};

}  // namespace Engine
