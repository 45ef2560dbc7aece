/*
 * Builds the region list of the global map from JSON and keeps what it can: a broken entry is
 * logged and skipped, the others stay. Load fetches the document and hands it to FromJson, which
 * checks an entry's id, then whether the id is new, then its state through ReadState. Problems go
 * to the log and not to the caller, whose list may be empty.
 */
#include "game/Configs/Region/RegionConfig.h"

#include <limits>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/Resources/ContentReader.h"

namespace Olvan::Map::Configs {

namespace {
using Windows::RegionState;

// Leaves out untouched when it returns false. Names must match exactly, and a number written as
// 1.0 is refused because it is parsed as a float.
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
        // Checked before the cast, which would otherwise wrap: 4294967297 would come out as 1.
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

// Points into config, so the result is good only while the list stays unchanged.
const RegionInfo* RegionConfig::GetConfig(int32_t id) const {
    for (const RegionInfo& info : config)
        if (info.id == id)
            return &info;
    return nullptr;
}

RegionConfig RegionConfig::FromJson(const nlohmann::json& json, const std::string& source) {
    RegionConfig out;
    Engine::ContentProblems problems(source);
    const Engine::ContentReader r(json, problems);
    if (!r.IsObject()) {
        r.ErrorHere("top level", "must be an object");
        problems.Log();
        return out;
    }
    const nlohmann::json* list =
        r.List("config", Engine::ContentRule().Required().Of("regions").MissingAsWrong());
    if (!list) {
        problems.Log();
        return out;
    }
    // Maps an id to the index of the first entry that used it, so the error can name that entry.
    // An id stays taken even if its entry is then dropped for its state.
    std::map<int32_t, size_t> entryOfId;
    for (size_t i = 0; i < list->size(); ++i) {
        const Engine::ContentReader entry = r.Item("config", *list, i);
        if (!entry.IsObject()) {
            entry.ErrorHere("config", "must be an object with \"id\" and \"state\"");
            continue;
        }
        RegionInfo info;
        if (!entry.Int("id", info.id,
                       Engine::ContentRule().Required().MissingAsWrong().Problem("must be a whole number")))
            continue;
        // The map looks regions up by id and finds the first, so a second entry would never show.
        if (auto [first, added] = entryOfId.try_emplace(info.id, i); !added) {
            entry.Error("id", std::to_string(info.id) + " is already the id of " +
                                  Engine::ContentProblems::Indexed("config", first->second));
            continue;
        }
        // "state" wins when an entry has both; a later error about the value names the field it
        // was read from.
        const char* field = entry.Has("state") ? "state" : "type";
        const nlohmann::json* state = entry.Find(field);
        if (!state) {
            entry.Error("state", "missing");
            continue;
        }
        if (!ReadState(*state, info.state)) {
            entry.Error(field, "must be LOCKED, ACTIVE, COMPLETED or a number");
            continue;
        }
        out.config.push_back(info);
    }
    problems.Log();
    return out;
}

std::shared_ptr<RegionConfig> RegionConfig::Load(const std::string& relativePath) {
    Engine::ContentProblems problems(relativePath);
    auto doc = Engine::ContentReader::LoadDocument(relativePath, problems, Engine::kUnnamedDocumentWording);
    if (!doc) {
        // FromJson isn't reached on this path, so the log has to be written here. The caller gets
        // an empty config, never a null pointer.
        problems.Log();
        return std::make_shared<RegionConfig>();
    }
    return std::make_shared<RegionConfig>(FromJson(*doc, relativePath));
}

}  // namespace Olvan::Map::Configs
