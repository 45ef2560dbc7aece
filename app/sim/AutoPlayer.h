#pragma once

#include <cstdint>

#include "engine/Core/Ref.h"

class DistrictPricePopup;

namespace Sim {

class MapProbe;
class Simulation;

// Plays as a sensible player would, through the game's own buttons: every so often it looks
// at the screen, taps every tip it sees, and buys the cheapest thing it can pay for, an
// upgrade from the bottom bar or a district (its purchase button opens the price popup, whose
// buy button it presses once the popup is up).
class AutoPlayer {
  public:
    struct Options {
        // Seconds of game time between two looks at the screen: a player's reaction time.
        double thinkInterval = 0.5;
        // Seconds a popup may take to show its buy button before the player gives up on it.
        double popupPatience = 3.0;
    };

    AutoPlayer(Simulation& sim, const MapProbe& map) : AutoPlayer(sim, map, Options{}) {}
    AutoPlayer(Simulation& sim, const MapProbe& map, Options options);

    // Call after every frame.
    void AfterFrame();

    int64_t tipTaps() const { return _tipTaps; }
    int64_t upgradePresses() const { return _upgradePresses; }
    int64_t districtPresses() const { return _districtPresses; }
    int64_t buyPresses() const { return _buyPresses; }

  private:
    void Think();
    void TapTips();
    bool HandlePopup();
    void BuyCheapest();

    Simulation& _sim;
    const MapProbe& _map;
    Options _options;
    int64_t _thinkEvery = 1;
    int64_t _framesToThink = 0;
    // The district popup the player opened and is waiting on.
    bool _awaitingPopup = false;
    double _popupSince = 0.0;
    int64_t _tipTaps = 0;
    int64_t _upgradePresses = 0;
    int64_t _districtPresses = 0;
    int64_t _buyPresses = 0;
};

}  // namespace Sim
