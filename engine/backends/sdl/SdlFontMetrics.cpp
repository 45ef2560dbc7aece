/*
 * Answers layout questions about text width and line height from the shared TextCache, choosing
 * the face by font name and scaling the result up for sizes past the cache's largest.
 */
#include "engine/backends/sdl/SdlFontMetrics.h"

#include <algorithm>
#include <string>

#include "engine/backends/sdl/TextCache.h"

namespace Engine::Sdl {

namespace {
// Faces have no size limit in the model; past the cache's largest size, widths scale.
float Scale(int size) {
    // Were the largest size 100, a size of 250 would give 2.5 and 80 would give 1.
    return size > TextCache::kMaxPixelSize ? static_cast<float>(size) / TextCache::kMaxPixelSize : 1.0f;
}
bool IsBold(std::string_view font, bool bold) {
    // The match is case-sensitive and finds the word anywhere in the name.
    return bold || font.find("Bold") != std::string_view::npos;
}
}  // namespace

float SdlFontMetrics::Width(std::string_view text, std::string_view font, int size, bool bold) const {
    if (size <= 0)
        return 0.0f;
    FontFace face = IsBold(font, bold) ? FontFace::Bold : FontFace::Regular;
    return static_cast<float>(_text.MeasureWidth(text, face, size)) * Scale(size);
}

float SdlFontMetrics::LineHeight(std::string_view font, int size) const {
    if (size <= 0)
        return 0.0f;
    FontFace face = IsBold(font, false) ? FontFace::Bold : FontFace::Regular;
    return static_cast<float>(_text.LineHeight(face, size)) * Scale(size);
}

}  // namespace Engine::Sdl
