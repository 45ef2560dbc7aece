#pragma once

#include <cstdint>

#include "engine/Render/Rect.h"

namespace Engine {

// The window the game draws into, in pixels, as the backend reports it. Kept per runtime so
// tests never see another test's window; with no runtime, a 1080x1920 portrait screen.
class Screen {
  public:
    static int width();
    static int height();
    // The part of the screen not covered by notches and rounded corners, in pixels with y
    // down from the top-left. The whole screen unless the backend says otherwise.
    static Rect safeArea();
    // Dots per inch, 0 when unknown.
    static float dpi();

    // Backend side (and tests). Sizes below 1 pixel are taken as 1; the safe area is clipped
    // to the screen. Setting the size resets the safe area to the whole screen.
    static void SetSize(int width, int height);
    static void SetSafeArea(const Rect& area);
    static void SetDpi(float dpi);

    // Changes whenever the size or safe area changes, so layouts can tell when to redo.
    static uint32_t revision();
};

}  // namespace Engine
