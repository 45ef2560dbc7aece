// Placeholder program: runs the engine headless for a few seconds of game time.
#include <cstdio>

#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Core/Time.h"

int main() {
    Engine::Runtime runtime;
    Engine::Scene scene(runtime, "Placeholder", 0);
    scene.CreateGameObject("Root");
    for (int i = 0; i < 180; ++i) runtime.loop().Step(1.0f / 60.0f);
    std::printf("Parcel City engine ran %lld frames (%.1f s of game time) headless.\n",
                static_cast<long long>(Engine::Time::frameCount()), Engine::Time::time());
    return 0;
}
