/*
 * Builds clips in code, through Add calls that can be chained, or from JSON, where each value is
 * checked before it is used. The reader takes the parts of a clip one after another, and its
 * curves and events go through the same Add calls as clips built in code, so property names
 * resolve alike either way. The first problem ends the read: a helper writes the path of the bad
 * value and what was expected there, and the half-built clip is dropped.
 */
#include "engine/Animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/Resources/Resources.h"

namespace Engine {

AnimationClip& AnimationClip::AddCurve(AnimatedProperty property, AnimationCurve curve) {
    curves.push_back({property, {}, std::move(curve)});
    return *this;
}

// Only a custom property keeps its text, since the enum value says everything about the others:
// "scale.x" is stored as ScaleX with an empty customName, while "glow" is stored as Custom with
// "glow".
AnimationClip& AnimationClip::AddCurve(std::string_view customName, AnimationCurve curve) {
    AnimatedProperty property = PropertyFromName(customName);
    curves.push_back({property,
                      property == AnimatedProperty::Custom ? std::string(customName) : std::string(),
                      std::move(curve)});
    return *this;
}

AnimationClip& AnimationClip::AddEvent(float time, std::string functionName) {
    events.push_back({time, std::move(functionName)});
    return *this;
}

// A set length wins even when keys or events lie beyond it; 0 stands for not set. With the last
// key at 0.5 and an event at 0.8 the answer is 0.8, after SetLength(0.3) it is 0.3, and an empty
// clip gives 0. Every call without a set length walks all curves and events, so a caller that
// needs it each frame should keep the result.
float AnimationClip::length() const {
    if (_length > 0.0f)
        return _length;
    float end = 0.0f;
    for (const PropertyCurve& c : curves)
        end = std::max(end, c.curve.length());
    for (const AnimationEvent& e : events)
        end = std::max(end, e.time);
    return end;
}

// The match is exact and minds case, so "Alpha" is a custom float. A misspelt name is therefore no
// error here; it shows up when an animator plays the clip and finds nothing bound to it.
AnimatedProperty AnimationClip::PropertyFromName(std::string_view name) {
    if (name == "alpha")
        return AnimatedProperty::Alpha;
    if (name == "scale")
        return AnimatedProperty::Scale;
    if (name == "scale.x")
        return AnimatedProperty::ScaleX;
    if (name == "scale.y")
        return AnimatedProperty::ScaleY;
    if (name == "position.x")
        return AnimatedProperty::PositionX;
    if (name == "position.y")
        return AnimatedProperty::PositionY;
    if (name == "rotation.z")
        return AnimatedProperty::RotationZ;
    if (name == "sprite")
        return AnimatedProperty::SpriteIndex;
    return AnimatedProperty::Custom;
}

namespace {

// Always false, so a check can report and leave in one return statement. A null error just drops
// the text.
bool Fail(std::string* error, const std::string& field, const std::string& problem) {
    if (error)
        *error = field + ": " + problem;
    return false;
}

// Accepts 0 up to and including 1e6. The range is checked on the double, before the value is
// narrowed to float, and the output is written only on success.
bool ReadTime(const nlohmann::json& j, const std::string& field, float* out, std::string* error) {
    if (!j.is_number())
        return Fail(error, field, "expected a number of seconds");
    double v = j.get<double>();
    if (!std::isfinite(v) || v < 0.0 || v > 1e6)
        return Fail(error, field, "expected seconds from 0 up");
    *out = static_cast<float>(v);
    return true;
}

// Keys may come in any order, because AddKey sorts them in; two keys at one time keep their
// written order and make a step. On failure the curve may already hold the earlier keys, so the
// caller must not use it.
bool ReadKeys(const nlohmann::json& j, const std::string& field, AnimationCurve* curve, std::string* error) {
    if (!j.is_array() || j.empty())
        return Fail(error, field, "expected a non-empty array of keys");
    for (size_t i = 0; i < j.size(); ++i) {
        const std::string at = field + "[" + std::to_string(i) + "]";
        const nlohmann::json& k = j[i];
        const nlohmann::json* t = nullptr;
        const nlohmann::json* v = nullptr;
        if (k.is_array() && k.size() == 2) {
            t = &k[0];
            v = &k[1];
        } else if (k.is_object() && k.contains("time") && k.contains("value")) {
            t = &k["time"];
            v = &k["value"];
        } else {
            return Fail(error, at, "expected [time, value] or {\"time\", \"value\"}");
        }
        float time = 0.0f;
        if (!ReadTime(*t, at + ".time", &time, error))
            return false;
        if (!v->is_number() || !std::isfinite(v->get<double>()))
            return Fail(error, at + ".value", "expected a number");
        curve->AddKey(time, v->get<float>());
    }
    return true;
}

}  // namespace

// Every field is optional and an absent one leaves the clip's default; unknown fields are ignored.
// Types are tested before each get, which would throw on a mismatch.
std::optional<AnimationClip> AnimationClip::FromJson(const nlohmann::json& json, const std::string& field,
                                                     std::string* error) {
    if (!json.is_object()) {
        Fail(error, field, "expected an object");
        return std::nullopt;
    }
    AnimationClip clip;
    if (json.contains("name")) {
        if (!json["name"].is_string()) {
            Fail(error, field + ".name", "expected text");
            return std::nullopt;
        }
        clip.name = json["name"].get<std::string>();
    }
    if (json.contains("loop")) {
        if (!json["loop"].is_boolean()) {
            Fail(error, field + ".loop", "expected true or false");
            return std::nullopt;
        }
        clip.loop = json["loop"].get<bool>();
    }
    if (json.contains("length")) {
        float length = 0.0f;
        if (!ReadTime(json["length"], field + ".length", &length, error))
            return std::nullopt;
        // A length of 0 passes the check and acts like no length at all: the clip then ends at its
        // last key or event.
        clip.SetLength(length);
    }
    if (json.contains("curves")) {
        const nlohmann::json& curves = json["curves"];
        if (!curves.is_array()) {
            Fail(error, field + ".curves", "expected an array");
            return std::nullopt;
        }
        for (size_t i = 0; i < curves.size(); ++i) {
            const std::string at = field + ".curves[" + std::to_string(i) + "]";
            const nlohmann::json& c = curves[i];
            // The order of these tests matters: indexing a value that is not an object throws, and
            // a const object must not be indexed by a key it lacks.
            if (!c.is_object() || !c.contains("property") || !c["property"].is_string() ||
                c["property"].get<std::string>().empty()) {
                Fail(error, at + ".property", "expected the name of a property");
                return std::nullopt;
            }
            AnimationCurve curve;
            if (!c.contains("keys")) {
                Fail(error, at + ".keys", "missing");
                return std::nullopt;
            }
            // The path grows as it is handed down, so a bad time in the first key of the second
            // curve is reported as field.curves[1].keys[0].time.
            if (!ReadKeys(c["keys"], at + ".keys", &curve, error))
                return std::nullopt;
            clip.AddCurve(c["property"].get<std::string>(), std::move(curve));
        }
    }
    if (json.contains("events")) {
        const nlohmann::json& events = json["events"];
        if (!events.is_array()) {
            Fail(error, field + ".events", "expected an array");
            return std::nullopt;
        }
        for (size_t i = 0; i < events.size(); ++i) {
            const std::string at = field + ".events[" + std::to_string(i) + "]";
            const nlohmann::json& e = events[i];
            if (!e.is_object() || !e.contains("function") || !e["function"].is_string() ||
                e["function"].get<std::string>().empty()) {
                Fail(error, at + ".function", "expected the name of a handler");
                return std::nullopt;
            }
            float time = 0.0f;
            if (!e.contains("time")) {
                Fail(error, at + ".time", "missing");
                return std::nullopt;
            }
            if (!ReadTime(e["time"], at + ".time", &time, error))
                return std::nullopt;
            // Events keep the order of the content, not of their times. When one frame passes
            // several of them, the animator fires them in this order.
            clip.AddEvent(time, e["function"].get<std::string>());
        }
    }
    if (json.contains("sprites")) {
        const nlohmann::json& sprites = json["sprites"];
        if (!sprites.is_array()) {
            Fail(error, field + ".sprites", "expected an array of sprite paths");
            return std::nullopt;
        }
        // The position in this array is the number a sprite curve picks by. Whatever the load
        // returns is pushed, so one missing sprite does not shift the ones after it.
        for (size_t i = 0; i < sprites.size(); ++i) {
            if (!sprites[i].is_string()) {
                Fail(error, field + ".sprites[" + std::to_string(i) + "]", "expected a sprite path");
                return std::nullopt;
            }
            // A missing sprite is warned about by Resources and shows as nothing, like anywhere else.
            clip.sprites.push_back(Resources::LoadSprite(sprites[i].get<std::string>()));
        }
    }
    return clip;
}

}  // namespace Engine
