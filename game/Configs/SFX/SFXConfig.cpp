#include "game/Configs/SFX/SFXConfig.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/Log/Log.h"
#include "engine/Resources/Resources.h"
#include "game/DI/ContentJson.h"

namespace Olvan::Map::Configs {

void SFXConfig::CreateDefaultData() {
    config.clear();
    for (SFXType type : kAllSFXTypes)
        config.push_back(SFXData{type, nullptr, 0.0f});
}

std::optional<SFXConfig> SFXConfig::FromJson(const nlohmann::json& doc, const std::string& source) {
    auto fail = [&source](const std::string& where) {
        Engine::Log::Error(source + ": " + where);
        return std::nullopt;
    };
    if (!doc.is_object())
        return fail("top level: must be an object");
    auto list = doc.find("config");
    if (list == doc.end() || !list->is_array())
        return fail("config: must be a list");

    SFXConfig out;
    for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& e = (*list)[i];
        const std::string at = "config[" + std::to_string(i) + "]";
        if (!e.is_object())
            return fail(at + ": must be an object");
        SFXData data;
        auto type = e.find("type");
        if (type == e.end() || !type->is_string())
            return fail(at + ".type: must be a sound name");
        auto parsed = ParseSFXType(type->get<std::string>());
        if (!parsed)
            return fail(at + ".type: unknown sound \"" + type->get<std::string>() + "\"");
        // The manager plays the first entry of a type, so a second one would never be heard.
        for (size_t j = 0; j < out.config.size(); ++j)
            if (out.config[j].type == *parsed)
                return fail(at + ".type: \"" + type->get<std::string>() +
                            "\" is already the sound of config[" + std::to_string(j) + "]");
        data.type = *parsed;

        if (auto v = e.find("volume"); v != e.end()) {
            if (!v->is_number() || !std::isfinite(v->get<double>()) || v->get<double>() < 0.0 ||
                v->get<double>() > 1.0)
                return fail(at + ".volume: must be a number from 0 to 1");
            data.volume = v->get<float>();
        }
        if (auto c = e.find("clip"); c != e.end() && !c->is_null()) {
            if (!c->is_string())
                return fail(at + ".clip: must be a path under content/");
            const std::string path = c->get<std::string>();
            if (!path.empty()) {
                data.clip = Engine::Resources::LoadAudioClip(path);
                // A missing file is warned about by Resources; the sound then stays silent.
            }
        }
        out.config.push_back(std::move(data));
    }
    return out;
}

std::optional<SFXConfig> SFXConfig::Load(const std::string& relativePath) {
    auto doc = DI::LoadContentJson(relativePath);
    if (!doc)
        return std::nullopt;
    return FromJson(*doc, relativePath);
}

}  // namespace Olvan::Map::Configs
