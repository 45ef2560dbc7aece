/*
 * Holds a label's text and style and measures it through one shared FontMetrics. The setters end
 * in Touch, which moves the revision on so that the backend renders again. Measuring splits the
 * text at '\n' and asks the metrics about each line; resolvedFontSize repeats this at falling
 * sizes until the text fits its rectangle.
 */
#include "engine/UI/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/UI/ApproximateFontMetrics.h"
#include "engine/UI/RectTransform.h"

namespace Engine {

namespace {
// Answers a reference to the pointer itself, so SetFontMetrics can assign through it. Only the
// pointer is kept: the metrics must stay alive until they are replaced.
const FontMetrics*& Metrics() {
    static const FontMetrics* metrics = nullptr;
    return metrics;
}

// Calls `fn` for each '\n'-separated line.
template <class F>
void ForEachLine(std::string_view text, F&& fn) {
    // An empty text still gives one call, with an empty line, and "a\n" gives two, "a" and "", in
    // step with lineCount.
    size_t start = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        fn(text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
        if (nl == std::string_view::npos)
            return;
        start = nl + 1;
    }
}
}  // namespace

void Text::SetFontMetrics(const FontMetrics* metrics) {
    Metrics() = metrics;
}

const FontMetrics& Text::fontMetrics() {
    static const ApproximateFontMetrics approximate;
    return Metrics() ? *Metrics() : approximate;
}

void Text::SetText(std::string value) {
    if (value == _text)
        return;
    _text = std::move(value);
    Touch();
}
void Text::SetFont(std::string value) {
    if (value == _font)
        return;
    _font = std::move(value);
    Touch();
}
void Text::SetFontSize(int size) {
    // Clamped before the comparison, so a second request for size 0 finds 1 already stored and
    // changes nothing.
    size = std::max(size, 1);
    if (size == _fontSize)
        return;
    _fontSize = size;
    Touch();
}
void Text::SetBold(bool value) {
    if (value == _bold)
        return;
    _bold = value;
    Touch();
}
void Text::SetWrap(bool value) {
    if (value == _wrap)
        return;
    _wrap = value;
    Touch();
}
void Text::SetBestFit(bool on, int minSize, int maxSize) {
    minSize = std::max(minSize, 1);
    // Raised to the minimum if below it: (20, 5) becomes 20 to 20, and resolvedFontSize then
    // answers 20.
    maxSize = std::max(maxSize, minSize);
    _bestFit = on;
    _minSize = minSize;
    _maxSize = maxSize;
    Touch();
}
void Text::SetOutline(bool on, Color color, float width) {
    // NaN and infinity become 0. A stored NaN would never equal itself, so each later call would
    // count as a change.
    width = std::isfinite(width) ? std::max(width, 0.0f) : 0.0f;
    if (on == _outline && color == _outlineColor && width == _outlineWidth)
        return;
    _outline = on;
    _outlineColor = color;
    _outlineWidth = width;
    Touch();
}

int Text::lineCount() const {
    return 1 + static_cast<int>(std::count(_text.begin(), _text.end(), '\n'));
}

float Text::WidthAt(int size) const {
    float widest = 0.0f;
    ForEachLine(_text, [&](std::string_view line) {
        widest = std::max(widest, fontMetrics().Width(line, _font, size, _bold));
    });
    return widest;
}

float Text::preferredWidth() const {
    return WidthAt(_fontSize);
}

float Text::preferredHeight() const {
    return static_cast<float>(lineCount()) * fontMetrics().LineHeight(_font, _fontSize);
}

int Text::resolvedFontSize() const {
    if (!_bestFit)
        return _fontSize;
    RectTransform* rt = rectTransform();
    if (!rt)
        return _maxSize;
    Rect r = rt->rect();
    // Going down from the top, the first size that fits is the largest. _minSize itself is not
    // tested: it is the answer when nothing above it fits, even if the text then overflows.
    for (int size = _maxSize; size > _minSize; --size) {
        float lineHeight = fontMetrics().LineHeight(_font, size);
        int lines = 0;
        bool fits = true;
        ForEachLine(_text, [&](std::string_view line) {
            float w = fontMetrics().Width(line, _font, size, _bold);
            if (_wrap) {
                // Clamped before the cast: a near-zero width would overflow the count.
                float rows = r.width > 0.0f ? std::min(std::ceil(w / r.width), 1e6f) : 1.0f;
                lines += std::max(1, static_cast<int>(rows));
            } else {
                ++lines;
                if (w > r.width)
                    fits = false;
            }
        });
        if (fits && static_cast<float>(lines) * lineHeight <= r.height)
            return size;
    }
    return _minSize;
}

}  // namespace Engine
