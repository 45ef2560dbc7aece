#pragma once

#include "engine/UI/FontMetrics.h"

namespace Engine {

// Headless metrics: every character 0.55 of the size wide (0.6 bold), lines 1.2 of the size
// high. Deterministic, so layouts come out the same in every test run.
class ApproximateFontMetrics : public FontMetrics {
  public:
    float Width(std::string_view text, std::string_view font, int size, bool bold) const override;
    float LineHeight(std::string_view font, int size) const override;

    // Characters, not bytes: UTF-8 continuation bytes do not count.
    static int CountCharacters(std::string_view text);
};

}  // namespace Engine
