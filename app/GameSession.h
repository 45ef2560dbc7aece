#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/sim/SessionGame.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Replay/SessionRecorder.h"
#include "engine/Storage/MemoryKeyValueStore.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "engine/backends/sdl/SdlContext.h"

namespace App {

// What one run of the game holds, made in this order and taken down in reverse. It lives on
// the heap: in a browser the frames run after main has returned.
struct GameSession {
    explicit GameSession(bool offscreen) : context({.headless = offscreen}) {}
    ~GameSession() {
        // The recorder lets go of the runtime first; the file gets what was waiting.
        recorder.reset();
        if (recordFile)
            std::fclose(recordFile);
    }
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // The map scene's event log (and its digest for a recording): before the runtime, whose
    // scenes report to it until they go. A replay's saved data likewise.
    Sim::SessionEvents events;
    Engine::MemoryKeyValueStore replayStore;

    Engine::Runtime runtime;
    Engine::Sdl::SdlContext context;
    std::unique_ptr<Engine::Sdl::SdlBackend> backend;
    std::unique_ptr<Engine::Scene> ownScene;  // the gallery, or the stand-in before any scene

    // A recording of the session, to a file (desktop) or kept in memory (browser).
    std::unique_ptr<Engine::Replay::SessionRecorder> recorder;
    std::FILE* recordFile = nullptr;
    std::string recordPath;
    std::string recordError;
    std::vector<uint8_t> recording;
};

}  // namespace App
