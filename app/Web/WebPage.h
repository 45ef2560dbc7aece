#pragma once

#include <cstddef>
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

    // The page records every session in memory (the player can download it for a bug report),
    // up to this many bytes: at a few hundred kilobytes an hour of play, a whole evening.
    static constexpr size_t kRecordingLimit = 8u * 1024u * 1024u;
    // The city's event log is kept too when the page asks for it (a developer's page option).
    static bool keepEventLog();
    static constexpr size_t kEventLogLimit = 16u * 1024u * 1024u;
};

}  // namespace App
