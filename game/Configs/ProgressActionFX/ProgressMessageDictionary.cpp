/*
 * Fills the two lists of bubble texts from JSON, or refuses the document with the problems found.
 * Parse sends both keys through ReadMessages, which appends good texts and reports bad ones, and
 * then returns a config only if problems stayed empty.
 */
#include "game/Configs/ProgressActionFX/ProgressMessageDictionary.h"

#include <nlohmann/json.hpp>

#include "engine/Resources/ContentReader.h"

namespace Olvan::Map::Configs {

namespace {
using Engine::ContentProblems;
using Engine::ContentReader;
using Engine::ContentRule;

void ReadMessages(const ContentReader& doc, std::string_view key, std::vector<std::string>& out) {
    const nlohmann::json* list = doc.List(key, ContentRule().Required().Of("messages"));
    if (!list)
        return;
    // Tested apart from a missing list: an empty one has the right type but leaves a customer
    // nothing to say.
    if (list->empty()) {
        doc.Error(key, "needs at least one message");
        return;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& m = (*list)[i];
        // The type test must come first, as get_ref throws on a value that isn't a string.
        if (!m.is_string() || m.get_ref<const std::string&>().empty())
            doc.Item(key, *list, i).ErrorHere(key, "must be a non-empty string");
        else
            out.push_back(m.get<std::string>());
    }
}
}  // namespace

ProgressMessageDictionary::LoadResult ProgressMessageDictionary::Parse(const nlohmann::json& doc,
                                                                       std::string_view file) {
    ContentProblems problems(file);
    const ContentReader r(doc, problems);
    ProgressMessageDictionary config;
    if (!r.IsObject()) {
        r.ErrorHere("(document)",
                    "must be an object with \"ImpatientMessages\" and \"PositiveReviewMessages\"");
        return {std::nullopt, problems.errors};
    }
    // Both lists are read before problems is looked at, so one run names the mistakes in both.
    ReadMessages(r, "ImpatientMessages", config.ImpatientMessages);
    ReadMessages(r, "PositiveReviewMessages", config.PositiveReviewMessages);
    // One bad text refuses both lists, even though the good ones were already added.
    if (!problems.empty())
        return {std::nullopt, problems.errors};
    return {std::move(config), {}};
}

ProgressMessageDictionary::LoadResult ProgressMessageDictionary::Parse(std::string_view text,
                                                                       std::string_view file) {
    return ContentReader::ParseText<ProgressMessageDictionary>(text, file);
}

ProgressMessageDictionary::LoadResult ProgressMessageDictionary::Load(std::string_view relativePath) {
    return ContentReader::LoadFile<ProgressMessageDictionary>(relativePath);
}

}  // namespace Olvan::Map::Configs
