#include "game/Configs/Region/RegionConfig.h"

#include <limits>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/Log/Log.h"
#include "game/DI/ContentJson.h"

namespace Olvan::Map::Configs {

namespace {
using Windows::RegionState;

void Report(const std::string& source, const std::string& field, const std::string& problem) {
    Engine::Log::Error(source + ": " + field + ": " + problem);
}

bool ReadState(const nlohmann::json& value, RegionState& out) {
    if (value.is_string()) {
        const std::string name = value.get<std::string>();
        if (name == "LOCKED")
            out = RegionState::LOCKED;
        else if (name == "ACTIVE")
            out = RegionState::ACTIVE;
        else if (name == "COMPLETED")
            out = RegionState::COMPLETED;
        else
            return false;
        return true;
    }
    if (value.is_number_integer()) {
        const auto n = value.get<int64_t>();
        if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
            return false;
        // Kept as written even outside the three states: the map shows such a region in red, so a
        // typo is seen rather than hidden.
        out = static_cast<RegionState>(static_cast<int32_t>(n));
        return true;
    }
    return false;
}
}  // namespace

const RegionInfo* RegionConfig::GetConfig(int32_t id) const {
    for (const RegionInfo& info : config)
        if (info.id == id)
            return &info;
    return nullptr;
}

RegionConfig RegionConfig::FromJson(const nlohmann::json& json, const std::string& source) {
    RegionConfig out;
    if (!json.is_object()) {
        Report(source, "top level", "must be an object");
        return out;
    }
    auto list = json.find("config");
    if (list == json.end() || !list->is_array()) {
        Report(source, "config", "must be a list of regions");
        return out;
    }
    std::map<int32_t, size_t> entryOfId;
    for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& entry = (*list)[i];
        const std::string at = "config[" + std::to_string(i) + "]";
        if (!entry.is_object()) {
            Report(source, at, "must be an object with \"id\" and \"state\"");
            continue;
        }
        RegionInfo info;
        auto id = entry.find("id");
        if (id == entry.end() || !id->is_number_integer() ||
            id->get<int64_t>() < std::numeric_limits<int32_t>::min() ||
            id->get<int64_t>() > std::numeric_limits<int32_t>::max()) {
            Report(source, at + ".id", "must be a whole number");
            continue;
        }
        info.id = static_cast<int32_t>(id->get<int64_t>());
        // The map looks regions up by id and finds the first, so a second entry would never show.
        if (auto [first, added] = entryOfId.try_emplace(info.id, i); !added) {
            Report(source, at + ".id",
                   std::to_string(info.id) + " is already the id of config[" + std::to_string(first->second) +
                       "]");
            continue;
        }
        const char* field = entry.contains("state") ? "state" : "type";
        auto state = entry.find(field);
        if (state == entry.end()) {
            Report(source, at + ".state", "missing");
            continue;
        }
        if (!ReadState(*state, info.state)) {
            Report(source, at + "." + field, "must be LOCKED, ACTIVE, COMPLETED or a number");
            continue;
        }
        out.config.push_back(info);
    }
    return out;
}

std::shared_ptr<RegionConfig> RegionConfig::Load(const std::string& relativePath) {
    auto doc = DI::LoadContentJson(relativePath);
    if (!doc)
        return std::make_shared<RegionConfig>();
    return std::make_shared<RegionConfig>(FromJson(*doc, relativePath));
}

}  // namespace Olvan::Map::Configs
