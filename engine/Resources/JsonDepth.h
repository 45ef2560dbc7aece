#pragma once

#include <string_view>

namespace Engine {

// Our content is a handful of levels deep. A document nested far deeper is refused before it is
// parsed: the JSON library copies and compares values recursively, so a file nested a hundred
// thousand levels deep would run the game out of stack instead of being reported.
inline constexpr int kMaxJsonNesting = 64;

// Whether no array or object in `text` sits deeper than `maxDepth` (brackets inside strings do
// not count). Malformed text is left to the parser to report.
inline bool JsonNestingWithin(std::string_view text, int maxDepth = kMaxJsonNesting) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth)
                return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

}  // namespace Engine
