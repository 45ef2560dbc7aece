/*
 * Builds animator controllers and turns their names into indices for playback. The Add calls and
 * FromJson fill plain lists of parameters, states and transitions that refer to each other by
 * name; Compile resolves those names into hashes, positions and per-state transition lists. The
 * two differ in strictness: FromJson stops at its first error and returns null, while Compile logs
 * a bad reference, leaves that piece out and goes on. The Add calls only append to the source
 * lists and leave the compiled tables alone, so the controller has to be complete before Compile
 * runs.
 */
#include "engine/Animation/AnimatorController.h"

#include <cfloat>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/Animation/Animator.h"
#include "engine/Log/Log.h"

namespace Engine {

// Returns the controller itself, as the other Add calls do, so a whole setup can be written as one
// chain.
AnimatorController& AnimatorController::AddBool(std::string paramName, bool defaultValue) {
    parameters.push_back({std::move(paramName), AnimatorParameterType::Bool, defaultValue});
    return *this;
}

// A trigger has no default to choose: it starts unset.
AnimatorController& AnimatorController::AddTrigger(std::string paramName) {
    parameters.push_back({std::move(paramName), AnimatorParameterType::Trigger, false});
    return *this;
}

AnimatorController& AnimatorController::AddState(std::string stateName,
                                                 std::shared_ptr<const AnimationClip> clip, float speed) {
    states.push_back({std::move(stateName), std::move(clip), speed});
    return *this;
}

// Names are not looked up here but in Compile, so a transition may be added before the states and
// parameters it mentions.
AnimatorController& AnimatorController::AddTransition(AnimatorTransition transition) {
    transitions.push_back(std::move(transition));
    return *this;
}

// Fills the cached tables from a const controller. States are addressed by their position in the
// states list throughout, with -1 standing for none or, in a transition's source, for any state.
const AnimatorController::Compiled& AnimatorController::Compile() const {
    _isCompiled = true;
    Compiled& c = _compiled;
    const std::string who =
        name.empty() ? std::string("Animator controller") : "Animator controller '" + name + "'";
    // Pushed in list order, so the hash at position i belongs to parameters[i], and the index
    // stored in a condition fits both lists. States work the same way.
    for (const AnimatorParameter& p : parameters)
        c.parameterHashes.push_back(Animator::StringToHash(p.name));
    for (const AnimatorState& s : states)
        c.stateHashes.push_back(Animator::StringToHash(s.name));
    // Sized before the transitions are sorted in, because they are stored by the index of their
    // source state. A state nothing leaves from keeps an empty list.
    c.byState.resize(states.size());
    // Linear search giving the first state of that name, or -1 when there is none.
    auto stateIndex = [&](const std::string& stateName) {
        for (size_t i = 0; i < states.size(); ++i)
            if (states[i].name == stateName)
                return static_cast<int>(i);
        return -1;
    };
    // An empty name picks the first state, and so does an unknown one after an error is logged.
    // Without states there is nothing to point at, and the default index stays as it was.
    if (!states.empty()) {
        c.defaultState = defaultState.empty() ? 0 : stateIndex(defaultState);
        if (c.defaultState < 0) {
            Log::Error(who + ": default state '" + defaultState + "' does not exist; starting in '" +
                       states[0].name + "'");
            c.defaultState = 0;
        }
    }
    for (const AnimatorTransition& t : transitions) {
        Compiled::Transition out{};
        const bool any = t.from == AnimatorTransition::kAnyState;
        // For a transition from any state -1 is a proper value, not a failed lookup, which is why
        // the check below tests the any flag before it looks at the source index.
        out.from = any ? -1 : stateIndex(t.from);
        out.to = stateIndex(t.to);
        out.hasExitTime = t.hasExitTime;
        // Exit time counts in clip lengths, so 0.5 is halfway through. A negative, infinite or NaN
        // value becomes 1, the end of the clip.
        out.exitTime = (std::isfinite(t.exitTime) && t.exitTime >= 0.0f) ? t.exitTime : 1.0f;
        out.canTransitionToSelf = t.canTransitionToSelf;
        if ((!any && out.from < 0) || out.to < 0) {
            Log::Error(who + ": transition '" + t.from + "' -> '" + t.to +
                       "' names a state that does not exist");
            continue;
        }
        // One unknown parameter drops the whole transition. Leaving out just that condition would
        // let the transition fire more easily than it was written to. The flag is needed because
        // the break only leaves the inner loop.
        bool ok = true;
        for (const AnimatorCondition& cond : t.conditions) {
            int index = -1;
            for (size_t i = 0; i < parameters.size(); ++i)
                if (parameters[i].name == cond.parameter)
                    index = static_cast<int>(i);
            if (index < 0) {
                Log::Error(who + ": transition '" + t.from + "' -> '" + t.to + "' uses parameter '" +
                           cond.parameter + "' that does not exist");
                ok = false;
                break;
            }
            out.conditions.push_back({index, cond.mode});
        }
        if (!ok)
            continue;
        // Each list keeps the order of declaration. With Any to Hit, Idle to Walk and Idle to Run,
        // anyState holds the first and Idle's list holds Walk, then Run; the order between the two
        // lists is not kept.
        if (any)
            c.anyState.push_back(std::move(out));
        else
            c.byState[static_cast<size_t>(out.from)].push_back(std::move(out));
    }
    return c;
}

namespace {

// Writes the message only if the caller wants one and returns null, so a check can fail in a
// single return statement. For a missing state list the text reads "states: expected a non-empty
// array".
std::shared_ptr<AnimatorController> FailController(std::string* error, const std::string& field,
                                                   const std::string& problem) {
    if (error)
        *error = field + ": " + problem;
    return nullptr;
}

// The order of the tests matters: indexing a const json object with a key it lacks is undefined,
// so contains has to come before the lookups.
bool IsName(const nlohmann::json& j, const char* key) {
    return j.is_object() && j.contains(key) && j[key].is_string() && !j[key].get<std::string>().empty();
}

}  // namespace

// Parameters and states are read before transitions, whatever the key order in the JSON, because
// transitions are checked against both. On success the error string is left untouched, and the
// controller comes back not yet compiled.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& json,
                                                                 std::string* error) {
    if (!json.is_object())
        return FailController(error, "(root)", "expected an object");
    auto c = std::make_shared<AnimatorController>();
    // The name is optional, and one that is not a string is ignored instead of failing the load.
    if (json.contains("name") && json["name"].is_string())
        c->name = json["name"].get<std::string>();

    if (json.contains("parameters")) {
        const nlohmann::json& params = json["parameters"];
        if (!params.is_array())
            return FailController(error, "parameters", "expected an array");
        for (size_t i = 0; i < params.size(); ++i) {
            const std::string at = "parameters[" + std::to_string(i) + "]";
            const nlohmann::json& p = params[i];
            if (!IsName(p, "name"))
                return FailController(error, at + ".name", "expected a name");
            // A missing or non-string type becomes an empty string, which matches neither kind and
            // ends in the error below.
            const std::string type =
                p.contains("type") && p["type"].is_string() ? p["type"].get<std::string>() : "";
            if (type == "bool") {
                bool value = false;
                if (p.contains("default")) {
                    if (!p["default"].is_boolean())
                        return FailController(error, at + ".default", "expected true or false");
                    value = p["default"].get<bool>();
                }
                c->AddBool(p["name"].get<std::string>(), value);
            } else if (type == "trigger") {
                c->AddTrigger(p["name"].get<std::string>());
            } else {
                return FailController(error, at + ".type", "expected \"bool\" or \"trigger\"");
            }
        }
    }

    if (!json.contains("states") || !json["states"].is_array() || json["states"].empty())
        return FailController(error, "states", "expected a non-empty array");
    const nlohmann::json& states = json["states"];
    for (size_t i = 0; i < states.size(); ++i) {
        const std::string at = "states[" + std::to_string(i) + "]";
        const nlohmann::json& s = states[i];
        if (!IsName(s, "name"))
            return FailController(error, at + ".name", "expected a name");
        // Transitions and the default state refer to states by name, so a second state of the same
        // name could not be reached through them.
        for (const AnimatorState& existing : c->states)
            if (existing.name == s["name"].get<std::string>())
                return FailController(error, at + ".name", "used twice");
        // A state without a clip is allowed and keeps a null pointer here.
        std::shared_ptr<const AnimationClip> clip;
        if (s.contains("clip")) {
            std::string clipError;
            // The clip parser gets the path of this clip, and its message is passed on as it
            // stands, without another prefix. The local string gives it somewhere to write even
            // when the caller passed no error pointer.
            auto parsed = AnimationClip::FromJson(s["clip"], at + ".clip", &clipError);
            if (!parsed) {
                if (error)
                    *error = clipError;
                return nullptr;
            }
            clip = std::make_shared<const AnimationClip>(std::move(*parsed));
        }
        float speed = 1.0f;
        if (s.contains("speed")) {
            // Above the float range the conversion below would be undefined.
            if (!s["speed"].is_number() || !std::isfinite(s["speed"].get<double>()) ||
                s["speed"].get<double>() < 0.0 || s["speed"].get<double>() > FLT_MAX)
                return FailController(error, at + ".speed", "expected a number from 0 up");
            speed = s["speed"].get<float>();
        }
        c->AddState(s["name"].get<std::string>(), std::move(clip), speed);
    }
    auto hasState = [&](const std::string& n) {
        for (const AnimatorState& s : c->states)
            if (s.name == n)
                return true;
        return false;
    };
    // When the key is absent the name stays empty, which Compile takes as the first state.
    if (json.contains("defaultState")) {
        if (!json["defaultState"].is_string() || !hasState(json["defaultState"].get<std::string>()))
            return FailController(error, "defaultState", "expected the name of a state");
        c->defaultState = json["defaultState"].get<std::string>();
    }

    if (json.contains("transitions")) {
        const nlohmann::json& transitions = json["transitions"];
        if (!transitions.is_array())
            return FailController(error, "transitions", "expected an array");
        for (size_t i = 0; i < transitions.size(); ++i) {
            const std::string at = "transitions[" + std::to_string(i) + "]";
            const nlohmann::json& t = transitions[i];
            AnimatorTransition out;
            if (!IsName(t, "from"))
                return FailController(error, at + ".from", "expected a state or \"Any\"");
            out.from = t["from"].get<std::string>();
            // The any-state name is let through before the lookup, as it need not be in the state
            // list. The target has no such exception and must be a real state.
            if (out.from != AnimatorTransition::kAnyState && !hasState(out.from))
                return FailController(error, at + ".from", "no state '" + out.from + "'");
            if (!IsName(t, "to"))
                return FailController(error, at + ".to", "expected a state");
            out.to = t["to"].get<std::string>();
            if (!hasState(out.to))
                return FailController(error, at + ".to", "no state '" + out.to + "'");
            if (t.contains("atEnd")) {
                if (!t["atEnd"].is_boolean())
                    return FailController(error, at + ".atEnd", "expected true or false");
                out.hasExitTime = t["atEnd"].get<bool>();
            }
            // Read after atEnd and turns the exit time on by itself, so "atEnd": false together
            // with "exitTime": 0.5 still waits for half the clip.
            if (t.contains("exitTime")) {
                // Checked as a double before narrowing: 1e39 is a finite double but lies above
                // FLT_MAX, so it is refused here.
                if (!t["exitTime"].is_number() || !std::isfinite(t["exitTime"].get<double>()) ||
                    t["exitTime"].get<double>() < 0.0 || t["exitTime"].get<double>() > FLT_MAX)
                    return FailController(error, at + ".exitTime",
                                          "expected a number of clip lengths from 0 up");
                out.hasExitTime = true;
                out.exitTime = t["exitTime"].get<float>();
            }
            if (t.contains("canTransitionToSelf")) {
                if (!t["canTransitionToSelf"].is_boolean())
                    return FailController(error, at + ".canTransitionToSelf", "expected true or false");
                out.canTransitionToSelf = t["canTransitionToSelf"].get<bool>();
            }
            if (t.contains("conditions")) {
                const nlohmann::json& conds = t["conditions"];
                if (!conds.is_array())
                    return FailController(error, at + ".conditions", "expected an array");
                for (size_t k = 0; k < conds.size(); ++k) {
                    // Paths nest, so a bad entry reports as, for example,
                    // transitions[1].conditions[0].parameter.
                    const std::string cat = at + ".conditions[" + std::to_string(k) + "]";
                    const nlohmann::json& cond = conds[k];
                    if (!IsName(cond, "parameter"))
                        return FailController(error, cat + ".parameter", "expected a parameter");
                    AnimatorCondition oc;
                    oc.parameter = cond["parameter"].get<std::string>();
                    // Points into the controller's own list, which no longer grows at this stage,
                    // so the pointer holds through the mode check that needs the parameter's type.
                    const AnimatorParameter* param = nullptr;
                    for (const AnimatorParameter& p : c->parameters)
                        if (p.name == oc.parameter)
                            param = &p;
                    if (!param)
                        return FailController(error, cat + ".parameter",
                                              "no parameter '" + oc.parameter + "'");
                    // Without a mode the condition keeps its default. A mode that is not a string
                    // becomes empty and is refused, and the negated forms are accepted for bools
                    // only.
                    if (cond.contains("mode")) {
                        const std::string mode =
                            cond["mode"].is_string() ? cond["mode"].get<std::string>() : "";
                        if (mode == "if" || mode == "true")
                            oc.mode = AnimatorConditionMode::If;
                        else if ((mode == "ifNot" || mode == "false") &&
                                 param->type == AnimatorParameterType::Bool)
                            oc.mode = AnimatorConditionMode::IfNot;
                        else
                            return FailController(error, cat + ".mode",
                                                  param->type == AnimatorParameterType::Bool
                                                      ? "expected \"if\" or \"ifNot\""
                                                      : "a trigger only takes \"if\"");
                    }
                    out.conditions.push_back(std::move(oc));
                }
            }
            if (!out.hasExitTime && out.conditions.empty())
                return FailController(error, at,
                                      "needs conditions or \"atEnd\", or it would fire every frame");
            c->AddTransition(std::move(out));
        }
    }
    return c;
}

}  // namespace Engine
