#pragma once

#include <memory>

#include "app/GameSession.h"

namespace App {

// The game inside a browser page. The page's script drives it: one frame per animation
// frame, and a word when the page is hidden or shown. It reads back what it shows the player
// (scene, balance, zoom, where a button is) so the page, and a test driving it, can follow
// the game without reading pixels.
class WebPage {
  public:
    // Hands the session to the browser's frame loop; it lives until the page goes.
    static void Start(std::unique_ptr<GameSession> session);
};

}  // namespace App
