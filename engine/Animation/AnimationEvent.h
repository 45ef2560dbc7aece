#pragma once

#include <string>

namespace Engine {

// At `time` seconds into its clip, the animator calls the handler registered under
// `functionName` by a component on the same object.
struct AnimationEvent {
    float time = 0.0f;
    std::string functionName;
};

}  // namespace Engine
