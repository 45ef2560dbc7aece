#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/Log/Log.h"
#include "engine/Math/Vector2.h"
#include "game/Configs/Task/ConfigProblems.h"

namespace Olvan::Map::Configs {

// Field readers shared by the order content loaders. Each one leaves `out` untouched and
// records a problem when the field is present but wrong, or missing while required; an
// optional field that is absent keeps its default and answers true.
class ConfigJson {
  public:
    ConfigJson() = delete;

    static bool ReadBool(const nlohmann::json& obj, std::string_view key, const std::string& field, bool& out,
                         ConfigProblems& problems, bool required = false);
    static bool ReadString(const nlohmann::json& obj, std::string_view key, const std::string& field,
                           std::string& out, ConfigProblems& problems, bool required = false);
    // A finite number within the float range.
    static bool ReadFloat(const nlohmann::json& obj, std::string_view key, const std::string& field,
                          float& out, ConfigProblems& problems, bool required = false);
    // A whole number within the 32-bit range.
    static bool ReadInt(const nlohmann::json& obj, std::string_view key, const std::string& field,
                        int32_t& out, ConfigProblems& problems, bool required = false);
    // [x, y] with two finite numbers.
    static bool ReadVector2(const nlohmann::json& obj, std::string_view key, const std::string& field,
                            Engine::Vector2& out, ConfigProblems& problems, bool required = false);

    // Reads the document of a file under the content root; none, with the problem recorded,
    // when it cannot be read or is not JSON.
    static std::optional<nlohmann::json> LoadDocument(std::string_view relativePath,
                                                      ConfigProblems& problems);
    // Parses text; none, with the problem recorded, when it is not JSON.
    static std::optional<nlohmann::json> ParseDocument(std::string_view text, ConfigProblems& problems);

    // The text and file forms of a loader whose `Config::Parse(json, file)` checks a document:
    // the same problems, named the same way; Load also writes each one to the log.
    template <class Config>
    static typename Config::LoadResult ParseText(std::string_view text, std::string_view file) {
        ConfigProblems problems(file);
        auto doc = ParseDocument(text, problems);
        if (!doc)
            return {std::nullopt, problems.errors};
        return Config::Parse(*doc, file);
    }
    template <class Config>
    static typename Config::LoadResult LoadFile(std::string_view relativePath) {
        ConfigProblems problems(relativePath);
        typename Config::LoadResult result;
        if (auto doc = LoadDocument(relativePath, problems))
            result = Config::Parse(*doc, relativePath);
        else
            result.errors = problems.errors;
        for (const std::string& e : result.errors)
            Engine::Log::Error(e);
        return result;
    }

    static std::string Join(const std::string& parent, std::string_view key) {
        return parent.empty() ? std::string(key) : parent + "." + std::string(key);
    }
};

}  // namespace Olvan::Map::Configs
