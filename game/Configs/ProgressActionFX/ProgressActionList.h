#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Resources/ContentProblems.h"

#include "game/Configs/ProgressActionFX/RandomProgressFX.h"
#include "game/Configs/ProgressActionFX/RandomProgressTriggerFX.h"

namespace Olvan::Map::Configs {

// The customer reactions an order marker may show: one chance per threshold of the waiting
// bar, then one for a delivered and one for an expired order.
class ProgressActionList {
  public:
    std::vector<RandomProgressTriggerFX> fxList;
    RandomProgressFX postActionSuccess;
    RandomProgressFX postActionFail;

    using LoadResult = Engine::ContentLoadResult<ProgressActionList>;

    static constexpr std::string_view kDefaultPath = "Configs/Task/ProgressActionList.json";

    // Every threshold's list needs an action of positive weight (a drawn threshold must show
    // something); chances and thresholds lie within 0..1 and weights are not negative.
    static LoadResult Parse(const nlohmann::json& doc, std::string_view file = "ProgressActionList.json");
    static LoadResult Parse(std::string_view text, std::string_view file = "ProgressActionList.json");
    static LoadResult Load(std::string_view relativePath = kDefaultPath);
};

}  // namespace Olvan::Map::Configs
