#pragma once

#include "engine/UI/FontMetrics.h"

namespace Engine::Sdl {

class TextCache;

// Text widths from the real fonts, for layouts (preferred width, best fit). Sizes are canvas
// units, measured at that many pixels, so a layout comes out the same at every window size.
class SdlFontMetrics : public FontMetrics {
  public:
    explicit SdlFontMetrics(TextCache& text) : _text(text) {}

    float Width(std::string_view text, std::string_view font, int size, bool bold) const override;
    float LineHeight(std::string_view font, int size) const override;

  private:
    TextCache& _text;
};

}  // namespace Engine::Sdl
