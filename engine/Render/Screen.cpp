/*
 * Keeps the window's size, safe area and dpi as one state object per runtime. Getters go through
 * Read, which falls back to shared defaults, and setters go through Write, which gives null when
 * no runtime is current, so the call is dropped. Only a real change of size or safe area raises
 * the revision.
 */
#include "engine/Render/Screen.h"

#include <algorithm>
#include <cmath>

#include "engine/Core/Runtime.h"

namespace Engine {

namespace {
// The window of one runtime.
struct ScreenState : RuntimeSystem {
    ScreenState() = default;
    explicit ScreenState(Runtime&) {}
    int width = 1080;
    int height = 1920;
    Rect safeArea{0, 0, 1080, 1920};
    float dpi = 0.0f;
    uint32_t revision = 1;
};

const ScreenState& Read() {
    static const ScreenState defaults;
    Runtime* rt = Runtime::Current();
    if (!rt)
        return defaults;
    // Find rather than Get, so a runtime without this state is read through the defaults.
    if (ScreenState* s = rt->Find<ScreenState>())
        return *s;
    return defaults;
}

ScreenState* Write() {
    Runtime* rt = Runtime::Current();
    return rt ? &rt->Get<ScreenState>() : nullptr;
}
}  // namespace

int Screen::width() {
    return Read().width;
}
int Screen::height() {
    return Read().height;
}
Rect Screen::safeArea() {
    return Read().safeArea;
}
float Screen::dpi() {
    return Read().dpi;
}
uint32_t Screen::revision() {
    return Read().revision;
}

void Screen::SetSize(int width, int height) {
    ScreenState* s = Write();
    if (!s)
        return;
    width = std::max(width, 1);
    height = std::max(height, 1);
    // Compared after clamping; an unchanged size returns here and keeps the safe area set earlier.
    if (s->width == width && s->height == height)
        return;
    s->width = width;
    s->height = height;
    s->safeArea = Rect(0, 0, static_cast<float>(width), static_cast<float>(height));
    ++s->revision;
}

void Screen::SetSafeArea(const Rect& area) {
    ScreenState* s = Write();
    if (!s)
        return;
    auto finite = [](float v) { return std::isfinite(v) ? v : 0.0f; };
    float w = static_cast<float>(s->width), h = static_cast<float>(s->height);
    float x0 = std::clamp(finite(area.x), 0.0f, w), y0 = std::clamp(finite(area.y), 0.0f, h);
    // The far edges are clamped no lower than the near ones, so a negative width gives zero, not a
    // reversed rectangle. On a 1080x1920 screen, y 100 with height 2000 ends at 1920, leaving
    // 1820.
    float x1 = std::clamp(finite(area.x + area.width), x0, w),
          y1 = std::clamp(finite(area.y + area.height), y0, h);
    Rect clipped(x0, y0, x1 - x0, y1 - y0);
    // An area with nothing left on screen falls back to the whole screen.
    if (clipped.width <= 0.0f || clipped.height <= 0.0f)
        clipped = Rect(0, 0, w, h);
    if (clipped == s->safeArea)
        return;
    s->safeArea = clipped;
    ++s->revision;
}

// Leaves the revision alone, so a layout watching it does not notice a new dpi.
void Screen::SetDpi(float dpi) {
    if (ScreenState* s = Write())
        s->dpi = std::isfinite(dpi) && dpi > 0.0f ? dpi : 0.0f;
}

}  // namespace Engine
