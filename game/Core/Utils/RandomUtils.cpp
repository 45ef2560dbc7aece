/*
 * Forwards the game's random draws to the engine's random source and shapes them into chances and
 * points.
 */
#include "game/Core/Utils/RandomUtils.h"

#include "engine/Random/Random.h"

namespace Olvan::Core::Utils {

int32_t RandomUtils::Random(int32_t min, int32_t max) {
    return Engine::Random::Range(min, max);
}

float RandomUtils::Random(float min, float max) {
    return Engine::Random::Range(min, max);
}

float RandomUtils::Random(Engine::Vector2 range) {
    return Random(range.x, range.y);
}

bool RandomUtils::GetRandomChance(float _probability) {
    return Engine::Random::value() <= _probability;
}

Engine::Vector3 RandomUtils::RandomPointInCircle(Engine::Vector3 center, float radius) {
    // Rejection from the enclosing cube keeps the point uniform over the ball's volume.
    Engine::Vector3 u;
    do {
        // The ball fills about 52% of the cube (4.19 of 8 volume units), so a point takes roughly
        // two tries on average.
        u = {Engine::Random::Range(-1.0f, 1.0f), Engine::Random::Range(-1.0f, 1.0f),
             Engine::Random::Range(-1.0f, 1.0f)};
    } while (u.sqrMagnitude() > 1.0f);
    return center + u * radius;
}

}  // namespace Olvan::Core::Utils
