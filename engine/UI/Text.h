#pragma once

#include <cstdint>
#include <string>

#include "engine/UI/Graphic.h"

namespace Engine {

class FontMetrics;

enum class TextAnchor : uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// A label. Sizes are in reference pixels. Lines break at '\n' only (and, with wrap on, where
// the backend wraps them to the rectangle's width).
//
// revision() changes whenever the rendered look changes (text, font, size, style, outline),
// so the backend renders the texture again only then; colour is applied at draw time and
// does not count.
class Text : public Graphic {
  public:
    Text() : Graphic(GraphicKind::Text) {}

    const std::string& text() const { return _text; }
    void SetText(std::string value);
    const std::string& font() const { return _font; }
    void SetFont(std::string value);
    int fontSize() const { return _fontSize; }
    // At least 1.
    void SetFontSize(int size);
    bool bold() const { return _bold; }
    void SetBold(bool value);
    bool wrap() const { return _wrap; }
    void SetWrap(bool value);

    TextAnchor alignment = TextAnchor::MiddleCenter;

    // Auto size: the largest size between min and max at which the text fits the rectangle.
    bool resizeTextForBestFit() const { return _bestFit; }
    void SetBestFit(bool on, int minSize = 10, int maxSize = 40);
    int resizeTextMinSize() const { return _minSize; }
    int resizeTextMaxSize() const { return _maxSize; }

    // A dark edge that keeps reward numbers readable over the map.
    bool outline() const { return _outline; }
    Color outlineColor() const { return _outlineColor; }
    float outlineWidth() const { return _outlineWidth; }
    void SetOutline(bool on, Color color = Color::black(), float width = 3.0f);

    // The size actually drawn: fontSize, or the best fit.
    int resolvedFontSize() const;
    // Width and height of the text at fontSize without wrapping.
    float preferredWidth() const;
    float preferredHeight() const;
    int lineCount() const;

    uint32_t revision() const { return _revision; }

    // The backend's metrics; headless (or given null) the approximate ones.
    static void SetFontMetrics(const FontMetrics* metrics);
    static const FontMetrics& fontMetrics();

    static constexpr const char* kDefaultFont = "DejaVuSans";

  private:
    float WidthAt(int size) const;
    void Touch() { ++_revision; }

    std::string _text;
    std::string _font = kDefaultFont;
    int _fontSize = 40;
    bool _bold = false;
    bool _wrap = false;
    bool _bestFit = false;
    int _minSize = 10;
    int _maxSize = 40;
    bool _outline = false;
    Color _outlineColor = Color::black();
    float _outlineWidth = 3.0f;
    uint32_t _revision = 1;
};

}  // namespace Engine
