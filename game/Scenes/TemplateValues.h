#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Math/Vector2.h"
#include "engine/Render/Color.h"

namespace Engine {
class Sprite;
}  // namespace Engine

namespace Scenes {

// Reads designer values from a template's JSON object. A value of the wrong kind is reported
// as "<source>: <field>: problem" and the default is used, so a typo shows on screen instead of
// stopping the game.
class TemplateValues {
  public:
    TemplateValues(const nlohmann::json& values, std::string source, std::string prefix = {})
        : _values(values), _source(std::move(source)), _prefix(std::move(prefix)) {}

    const nlohmann::json& json() const { return _values; }
    const std::string& source() const { return _source; }
    bool Has(const std::string& field) const { return _values.is_object() && _values.contains(field); }

    float Float(const std::string& field, float fallback) const;
    // Within [min, max]; otherwise reported and the default used.
    float Float(const std::string& field, float fallback, float min, float max) const;
    int Int(const std::string& field, int fallback, int min, int max) const;
    bool Bool(const std::string& field, bool fallback) const;
    std::string String(const std::string& field, const std::string& fallback) const;
    // The sprite at the path in the field (or the fallback path); none when the path is empty.
    std::shared_ptr<Engine::Sprite> Sprite(const std::string& field, const std::string& fallback) const;
    Engine::Color Color(const std::string& field, Engine::Color fallback) const;
    // [x, y]
    Engine::Vector2 Vec2(const std::string& field, Engine::Vector2 fallback) const;
    // A nested object (or an empty one, reported when the field is there but not an object).
    TemplateValues Object(const std::string& field) const;

    void Report(const std::string& field, const std::string& problem) const;

  private:
    const nlohmann::json* Find(const std::string& field) const;
    // Runs one read of the content reader on these values; when it fails, logs `wording()` for
    // the field.
    template <class Fn, class Wording>
    bool Read(const std::string& field, Fn read, Wording wording) const;

    nlohmann::json _values;
    std::string _source;
    std::string _prefix;  // the path of a nested object, "animator."
};

}  // namespace Scenes
