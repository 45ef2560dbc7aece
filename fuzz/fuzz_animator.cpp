// Animator graphs as templates carry them under "animator": any bytes give a controller or an
// error, and a controller that loads must play with every parameter flipped, at any step.
#include <nlohmann/json.hpp>

#include <string>

#include "engine/Animation/Animator.h"
#include "engine/Animation/AnimatorController.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Render/SpriteRenderer.h"
#include "engine/UI/CanvasGroup.h"
#include "fuzz/support/FuzzEnvironment.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::FuzzEnvironment::Init();
    // With exceptions turned off, malformed text yields a discarded value instead of a throw, and
    // the input ends there.
    const nlohmann::json doc = nlohmann::json::parse(Fuzz::FuzzEnvironment::Text(data, size), nullptr, false);
    if (doc.is_discarded())
        return 0;
    std::string error;
    auto controller = Engine::AnimatorController::FromJson(doc, &error);
    if (!controller)
        return 0;

    // Locals are destroyed in reverse order, so the scene goes before the runtime it was built on.
    Engine::Runtime runtime;
    Engine::Scene scene(runtime, "Fuzz");
    Engine::GameObject* go = scene.CreateGameObject("Animated");
    go->AddComponent<Engine::SpriteRenderer>();
    go->AddComponent<Engine::CanvasGroup>();
    auto* animator = go->AddComponent<Engine::Animator>(controller);
    int events = 0;
    for (const auto& state : controller->states)
        if (state.clip)
            for (const auto& e : state.clip->events)
                animator->AddEventHandler(e.functionName, [&events] { ++events; });

    const float steps[] = {0.0f, 1.0f / 60.0f, 1.0f, 10.0f};
    // Round 0 sets non-trigger parameters to true and round 1 to false, while triggers are set in
    // both. Each round then asks for steps of 0, 1/60, 1 and 10 seconds, about 11.02 in total, and
    // the second starts from whatever state the first left.
    for (int round = 0; round < 2; ++round) {
        for (const auto& p : controller->parameters) {
            if (p.type == Engine::AnimatorParameterType::Trigger)
                animator->SetTrigger(p.name);
            else
                animator->SetBool(p.name, round == 0);
        }
        for (float dt : steps)
            runtime.loop().Step(dt);
    }
    // No frame runs between these calls, so they pile up before the single half-second step.
    for (const auto& state : controller->states)
        animator->Play(state.name);
    runtime.loop().Step(0.5f);
    return 0;
}
