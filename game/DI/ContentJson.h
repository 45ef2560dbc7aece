#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace DI {

// Reads a JSON file under content/ (path relative to the content root). A missing or malformed
// file is an error line "file: problem" and no value; the caller stops cleanly.
std::optional<nlohmann::json> LoadContentJson(const std::string& relativePath);

}  // namespace DI
