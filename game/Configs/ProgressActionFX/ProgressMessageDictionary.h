/*
 * Holds two lists of customer texts and the three ways to fill them: from parsed JSON, from raw
 * text or from a content file.
 */
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Resources/ContentProblems.h"

namespace Olvan::Map::Configs {

// What customers say in their text bubbles.
class ProgressMessageDictionary {
  public:
    // Both lists start empty; a config that comes out of Parse has at least one text in each.
    std::vector<std::string> ImpatientMessages;
    std::vector<std::string> PositiveReviewMessages;

    using LoadResult = Engine::ContentLoadResult<ProgressMessageDictionary>;

    static constexpr std::string_view kDefaultPath = "Configs/Task/ProgressMessages.json";

    // Both lists need at least one message.
    static LoadResult Parse(const nlohmann::json& doc, std::string_view file = "ProgressMessages.json");
    static LoadResult Parse(std::string_view text, std::string_view file = "ProgressMessages.json");
    static LoadResult Load(std::string_view relativePath = kDefaultPath);
};

}  // namespace Olvan::Map::Configs
