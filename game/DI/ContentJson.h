#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/Log/Log.h"

namespace DI {

// Reads a JSON file under content/ (path relative to the content root). A missing or malformed
// file is an error line "file: problem" and no value; the caller stops cleanly.
std::optional<nlohmann::json> LoadContentJson(const std::string& relativePath);

// A configuration read through its Parse, every problem logged as an error line; a file that
// cannot be read gives the configuration's defaults.
template <class Config>
Config LoadConfigFile(std::string_view relativePath) {
    auto doc = LoadContentJson(std::string(relativePath));
    if (!doc)
        return {};
    auto result = Config::Parse(*doc, relativePath);
    for (const std::string& e : result.errors)
        Engine::Log::Error(e);
    return std::move(result.config);
}

}  // namespace DI
