#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/Log/Log.h"

namespace DI {

// Reads a JSON file under content/ (path relative to the content root) for the scene layouts.
// A missing or malformed file is an error line "file: problem" and no value; the caller stops
// cleanly. Configs read their files through Engine::ContentReader directly.
std::optional<nlohmann::json> LoadContentJson(const std::string& relativePath);

}  // namespace DI
