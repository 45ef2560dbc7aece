#pragma once

#include <memory>
#include <string>

#include "app/sim/AutoPlayer.h"
#include "app/sim/MapProbe.h"
#include "app/sim/Simulation.h"
#include "engine/Log/Log.h"

namespace Bench {

// The simulated game (seed 1) on its map scene, the probe attached and the autoplayer on it, as
// the frame benches play it; only errors reach stderr, so the output stays the benchmark's.
// The reason when the game did not start, else empty.
inline std::string StartAutoplayedMap(std::unique_ptr<Sim::Simulation>& sim, Sim::MapProbe& map,
                                      std::unique_ptr<Sim::AutoPlayer>& player) {
    Engine::Log::SetSink(Engine::Log::StderrSink(Engine::LogLevel::Error));
    sim = std::make_unique<Sim::Simulation>(Sim::Simulation::Options{.seed = 1});
    if (!sim->Start())  // never an empty reason: the caller takes empty for a started game
        return sim->error().empty() ? std::string("the simulated game did not start") : sim->error();
    map.Attach(*sim->container(), *sim->scene());
    player = std::make_unique<Sim::AutoPlayer>(*sim, map);
    return {};
}

}  // namespace Bench
