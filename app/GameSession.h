#pragma once

#include <memory>

#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "engine/backends/sdl/SdlContext.h"

namespace App {

// What one run of the game holds, made in this order and taken down in reverse. It lives on
// the heap: in a browser the frames run after main has returned.
struct GameSession {
    explicit GameSession(bool offscreen) : context({.headless = offscreen}) {}

    Engine::Runtime runtime;
    Engine::Sdl::SdlContext context;
    std::unique_ptr<Engine::Sdl::SdlBackend> backend;
    std::unique_ptr<Engine::Scene> ownScene;  // the gallery, or the stand-in before any scene
};

}  // namespace App
