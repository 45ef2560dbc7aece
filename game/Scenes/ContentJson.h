#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/Log/Log.h"

namespace Scenes {

// Reads a JSON file under content/ (path relative to the content root) for the scenes and templates.
// A missing or malformed file is an error line "file: problem" and no value; the caller stops
// cleanly. Configs read their files through Engine::ContentReader directly.
std::optional<nlohmann::json> LoadContentJson(const std::string& relativePath);
// The same for a file whose top level is an object of named values (a layout, a template's
// values): one that is missing, broken or of another kind is reported and reads as an empty
// object, so every value keeps its default instead of each caller wording the problem itself.
nlohmann::json LoadContentObject(const std::string& relativePath);

}  // namespace Scenes
