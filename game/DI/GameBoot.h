#pragma once

namespace Engine {
class Runtime;
}

namespace DI {

// The composition root's entry: makes the project-wide container and its services and
// registers the game's scenes with the scene manager. Every program that runs the real game
// (the windowed game, the headless simulator, tests) calls this once after making the runtime,
// then loads scene 0.
void BootGame(Engine::Runtime& runtime);

}  // namespace DI
