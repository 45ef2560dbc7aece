#include "game/DI/TemplateValues.h"

#include <cfloat>
#include <cmath>
#include <cstdio>

#include "engine/Log/Log.h"
#include "engine/Resources/Resources.h"

namespace DI {

namespace {
// A finite number that a float can hold; converting a larger double to float is undefined.
bool IsFloat(const nlohmann::json& v) {
    return v.is_number() && std::isfinite(v.get<double>()) && std::fabs(v.get<double>()) <= FLT_MAX;
}

// A bound as a designer writes it: "0.5", "1000", "1e+38".
std::string Bound(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}
}  // namespace

const nlohmann::json* TemplateValues::Find(const std::string& field) const {
    if (!_values.is_object())
        return nullptr;
    auto it = _values.find(field);
    return it == _values.end() ? nullptr : &*it;
}

void TemplateValues::Report(const std::string& field, const std::string& problem) const {
    Engine::Log::Error(_source + ": " + _prefix + field + ": " + problem);
}

float TemplateValues::Float(const std::string& field, float fallback) const {
    const nlohmann::json* v = Find(field);
    if (!v)
        return fallback;
    if (!IsFloat(*v)) {
        Report(field, "expected a number");
        return fallback;
    }
    return v->get<float>();
}

float TemplateValues::Float(const std::string& field, float fallback, float min, float max) const {
    const nlohmann::json* v = Find(field);
    if (!v)
        return fallback;
    if (!IsFloat(*v) || v->get<double>() < min || v->get<double>() > max) {
        Report(field, "expected a number from " + Bound(min) + " to " + Bound(max));
        return fallback;
    }
    return v->get<float>();
}

int TemplateValues::Int(const std::string& field, int fallback, int min, int max) const {
    const nlohmann::json* v = Find(field);
    if (!v)
        return fallback;
    if (!v->is_number_integer() || v->get<int64_t>() < min || v->get<int64_t>() > max) {
        Report(field, "expected a whole number from " + std::to_string(min) + " to " + std::to_string(max));
        return fallback;
    }
    return static_cast<int>(v->get<int64_t>());
}

bool TemplateValues::Bool(const std::string& field, bool fallback) const {
    const nlohmann::json* v = Find(field);
    if (!v)
        return fallback;
    if (!v->is_boolean()) {
        Report(field, "expected true or false");
        return fallback;
    }
    return v->get<bool>();
}

std::string TemplateValues::String(const std::string& field, const std::string& fallback) const {
    const nlohmann::json* v = Find(field);
    if (!v)
        return fallback;
    if (!v->is_string()) {
        Report(field, "expected a text");
        return fallback;
    }
    return v->get<std::string>();
}

std::shared_ptr<Engine::Sprite> TemplateValues::Sprite(const std::string& field,
                                                       const std::string& fallback) const {
    const std::string path = String(field, fallback);
    return path.empty() ? nullptr : Engine::Resources::LoadSprite(path);
}

Engine::Color TemplateValues::Color(const std::string& field, Engine::Color fallback) const {
    const nlohmann::json* v = Find(field);
    if (!v)
        return fallback;
    auto c = v->is_string() ? Engine::Color::TryParseHex(v->get<std::string>()) : std::nullopt;
    if (!c) {
        Report(field, "expected a colour such as \"#F5C542\"");
        return fallback;
    }
    return *c;
}

Engine::Vector2 TemplateValues::Vec2(const std::string& field, Engine::Vector2 fallback) const {
    const nlohmann::json* v = Find(field);
    if (!v)
        return fallback;
    if (!v->is_array() || v->size() != 2 || !IsFloat((*v)[0]) || !IsFloat((*v)[1])) {
        Report(field, "expected [x, y]");
        return fallback;
    }
    return {(*v)[0].get<float>(), (*v)[1].get<float>()};
}

TemplateValues TemplateValues::Object(const std::string& field) const {
    const nlohmann::json* v = Find(field);
    if (v && !v->is_object())
        Report(field, "expected an object");
    return TemplateValues(v && v->is_object() ? *v : nlohmann::json::object(), _source,
                          _prefix + field + ".");
}

}  // namespace DI
