/*
 * Estimates text size from character count and font size alone; the font name plays no part.
 */
#include "engine/UI/ApproximateFontMetrics.h"

namespace Engine {

int ApproximateFontMetrics::CountCharacters(std::string_view text) {
    int n = 0;
    // Bytes of the form 10xxxxxx continue a character, so a two-byte letter counts once.
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++n;
    return n;
}

float ApproximateFontMetrics::Width(std::string_view text, std::string_view, int size, bool bold) const {
    // Four characters at size 20 give 44, or 48 in bold.
    return static_cast<float>(CountCharacters(text)) * static_cast<float>(size) * (bold ? 0.6f : 0.55f);
}

float ApproximateFontMetrics::LineHeight(std::string_view, int size) const {
    return 1.2f * static_cast<float>(size);
}

}  // namespace Engine
