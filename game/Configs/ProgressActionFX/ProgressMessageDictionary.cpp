#include "game/Configs/ProgressActionFX/ProgressMessageDictionary.h"

#include <nlohmann/json.hpp>

#include "engine/Log/Log.h"
#include "game/Configs/Task/ConfigJson.h"

namespace Olvan::Map::Configs {

namespace {
void ReadMessages(const nlohmann::json& doc, std::string_view key, std::vector<std::string>& out,
                  ConfigProblems& problems) {
    const std::string field(key);
    auto it = doc.find(key);
    if (it == doc.end()) {
        problems.Error(field, "missing");
        return;
    }
    if (!it->is_array()) {
        problems.Error(field, "must be a list of messages");
        return;
    }
    if (it->empty()) {
        problems.Error(field, "needs at least one message");
        return;
    }
    for (size_t i = 0; i < it->size(); ++i) {
        const nlohmann::json& m = (*it)[i];
        if (!m.is_string() || m.get_ref<const std::string&>().empty())
            problems.Error(ConfigProblems::Indexed(field, i), "must be a non-empty string");
        else
            out.push_back(m.get<std::string>());
    }
}
}  // namespace

ProgressMessageDictionary::LoadResult ProgressMessageDictionary::Parse(const nlohmann::json& doc,
                                                                       std::string_view file) {
    ConfigProblems problems(file);
    ProgressMessageDictionary config;
    if (!doc.is_object()) {
        problems.Error("(document)",
                       "must be an object with \"ImpatientMessages\" and \"PositiveReviewMessages\"");
        return {std::nullopt, problems.errors};
    }
    ReadMessages(doc, "ImpatientMessages", config.ImpatientMessages, problems);
    ReadMessages(doc, "PositiveReviewMessages", config.PositiveReviewMessages, problems);
    if (!problems.empty())
        return {std::nullopt, problems.errors};
    return {std::move(config), {}};
}

ProgressMessageDictionary::LoadResult ProgressMessageDictionary::Parse(std::string_view text,
                                                                       std::string_view file) {
    return ConfigJson::ParseText<ProgressMessageDictionary>(text, file);
}

ProgressMessageDictionary::LoadResult ProgressMessageDictionary::Load(std::string_view relativePath) {
    return ConfigJson::LoadFile<ProgressMessageDictionary>(relativePath);
}

}  // namespace Olvan::Map::Configs
