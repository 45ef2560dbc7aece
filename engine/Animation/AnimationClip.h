#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Animation/AnimationCurve.h"
#include "engine/Animation/AnimationEvent.h"

namespace Engine {

class Sprite;

// What a curve drives on the animated object.
enum class AnimatedProperty : uint8_t {
    Alpha,  // a CanvasGroup, else a UI graphic's colour, else a sprite renderer's colour
    Scale,  // local scale x and y together
    ScaleX,
    ScaleY,
    PositionX,  // local position
    PositionY,
    RotationZ,    // local rotation about z, degrees
    SpriteIndex,  // picks from the clip's sprites (rounded down) for the image or sprite renderer
    Custom,       // a float setter a component bound on the animator by name
};

struct PropertyCurve {
    AnimatedProperty property = AnimatedProperty::Custom;
    std::string customName;  // for Custom
    AnimationCurve curve;
};

// Property curves and events over time, played by an animator state.
class AnimationClip {
  public:
    std::string name;
    bool loop = false;
    std::vector<PropertyCurve> curves;
    std::vector<AnimationEvent> events;
    std::vector<std::shared_ptr<Sprite>> sprites;

    AnimationClip& AddCurve(AnimatedProperty property, AnimationCurve curve);
    AnimationClip& AddCurve(std::string_view customName, AnimationCurve curve);
    AnimationClip& AddEvent(float time, std::string functionName);

    // Seconds: the set length, else the last key or event.
    float length() const;
    void SetLength(float seconds) { _length = seconds > 0.0f ? seconds : 0.0f; }

    // "alpha", "scale", "scale.x", "scale.y", "position.x", "position.y", "rotation.z", "sprite";
    // any other name is a custom float.
    static AnimatedProperty PropertyFromName(std::string_view name);

    // Reads a clip written in content. On a problem answers none and sets `error` to
    // "field: problem" (the caller puts the file in front).
    static std::optional<AnimationClip> FromJson(const nlohmann::json& json, const std::string& field,
                                                 std::string* error);

  private:
    float _length = 0.0f;
};

}  // namespace Engine
