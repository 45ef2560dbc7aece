#pragma once

#include <string_view>

namespace Engine {

// How wide text is, supplied by the backend from the real fonts. Sizes and results are in
// canvas units (reference pixels).
class FontMetrics {
  public:
    virtual ~FontMetrics() = default;
    virtual float Width(std::string_view text, std::string_view font, int size, bool bold) const = 0;
    virtual float LineHeight(std::string_view font, int size) const = 0;
};

}  // namespace Engine
