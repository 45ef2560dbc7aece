#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Animation/AnimationClip.h"

namespace Engine {

enum class AnimatorParameterType : uint8_t { Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    bool defaultValue = false;
};

// A bool that must be true (If) or false (IfNot); a trigger that must be set (If).
enum class AnimatorConditionMode : uint8_t { If, IfNot };

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // none: a state that shows nothing
    float speed = 1.0f;
};

struct AnimatorTransition {
    static constexpr const char* kAnyState = "Any";

    std::string from;  // a state's name, or "Any": checked first, from whatever state is playing
    std::string to;
    std::vector<AnimatorCondition> conditions;
    // Waits for the clip to reach `exitTime` (in clip lengths: 1 is its end). A looping clip
    // leaves at the end of a loop.
    bool hasExitTime = false;
    float exitTime = 1.0f;
    // For "Any" transitions: whether one may restart the state that is already playing.
    bool canTransitionToSelf = false;
};

// An animator graph: parameters, states with their clips and transitions. Built in code or read
// from content; shared by every animator that plays it, and not changed once playing.
class AnimatorController {
  public:
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::string defaultState;  // empty: the first state
    std::vector<AnimatorTransition> transitions;

    AnimatorController& AddBool(std::string paramName, bool defaultValue = false);
    AnimatorController& AddTrigger(std::string paramName);
    AnimatorController& AddState(std::string stateName, std::shared_ptr<const AnimationClip> clip,
                                 float speed = 1.0f);
    AnimatorController& AddTransition(AnimatorTransition transition);

    // Reads the JSON form of content. On a problem answers null and sets `error` to
    // "field: problem".
    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& json, std::string* error);

    // The graph with names resolved to indices and hashes; made on first use. Transitions or
    // conditions naming something that does not exist are logged once and left out.
    struct Compiled {
        struct Condition {
            int parameter;
            AnimatorConditionMode mode;
        };
        struct Transition {
            int from;  // -1: any state
            int to;
            std::vector<Condition> conditions;
            bool hasExitTime;
            float exitTime;
            bool canTransitionToSelf;
        };
        std::vector<int32_t> parameterHashes;
        std::vector<int32_t> stateHashes;
        int defaultState = -1;
        std::vector<Transition> anyState;
        std::vector<std::vector<Transition>> byState;
    };
    const Compiled& compiled() const { return _isCompiled ? _compiled : Compile(); }

  private:
    const Compiled& Compile() const;
    mutable bool _isCompiled = false;
    mutable Compiled _compiled;
};

}  // namespace Engine
