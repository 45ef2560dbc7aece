/*
 * Reads the sound list from JSON under a strict rule: the first wrong entry logs its problem and
 * the result is none. FromJson checks an entry's type, volume and clip in that order and loads the
 * clip as it goes, so it reaches for content files even though the document is already parsed.
 * Load adds the reading of the document.
 */
#include "game/Configs/SFX/SFXConfig.h"

#include <nlohmann/json.hpp>

#include "engine/Resources/ContentReader.h"
#include "engine/Resources/Resources.h"

namespace Olvan::Map::Configs {

void SFXConfig::CreateDefaultData() {
    config.clear();
    // Follows the order of kAllSFXTypes, which is also the list ParseSFXType searches.
    for (SFXType type : kAllSFXTypes)
        config.push_back(SFXData{type, nullptr, 0.0f});
}

std::optional<SFXConfig> SFXConfig::FromJson(const nlohmann::json& doc, const std::string& source) {
    // The first problem refuses the file: a half-read list would play the wrong sounds.
    Engine::ContentProblems problems(source);
    // Logs first, then returns nullopt, which converts to the empty optional, so a failed check
    // can end with return fail().
    auto fail = [&problems] {
        problems.Log();
        return std::nullopt;
    };
    const Engine::ContentReader r(doc, problems);
    if (!r.IsObject()) {
        r.ErrorHere("top level", "must be an object");
        return fail();
    }
    const nlohmann::json* list = r.List("config", Engine::ContentRule().Required().MissingAsWrong());
    if (!list)
        return fail();

    SFXConfig out;
    for (size_t i = 0; i < list->size(); ++i) {
        const Engine::ContentReader e = r.Item("config", *list, i);
        if (!e.IsObject()) {
            e.ErrorHere("config", "must be an object");
            return fail();
        }
        SFXData data;
        std::string name;
        if (!e.String("type", name,
                      Engine::ContentRule().Required().MissingAsWrong().Problem("must be a sound name")))
            return fail();
        auto parsed = ParseSFXType(name);
        if (!parsed) {
            e.Error("type", "unknown sound \"" + name + "\"");
            return fail();
        }
        // The manager plays the first entry of a type, so a second one would never be heard.
        for (size_t j = 0; j < out.config.size(); ++j)
            if (out.config[j].type == *parsed) {
                e.Error("type", "\"" + name + "\" is already the sound of " +
                                    Engine::ContentProblems::Indexed("config", j));
                return fail();
            }
        data.type = *parsed;

        // A volume such as 1.5 refuses the whole config; it isn't cut down to 1.
        if (!e.Float("volume", data.volume, Engine::ContentRule().Range(0.0, 1.0)))
            return fail();
        // A missing clip, a null and an empty path all leave data.clip empty, and the entry is
        // still kept.
        if (const nlohmann::json* c = e.Find("clip"); c && !c->is_null()) {
            std::string path;
            if (!e.String("clip", path, Engine::ContentRule().Problem("must be a path under content/")))
                return fail();
            if (!path.empty()) {
                data.clip = Engine::Resources::LoadAudioClip(path);
                // A missing file is warned about by Resources; the sound then stays silent.
            }
        }
        out.config.push_back(std::move(data));
    }
    return out;
}

std::optional<SFXConfig> SFXConfig::Load(const std::string& relativePath) {
    Engine::ContentProblems problems(relativePath);
    auto doc = Engine::ContentReader::LoadDocument(relativePath, problems, Engine::kUnnamedDocumentWording);
    // This problem list is separate from the one FromJson makes, so errors from reading the
    // document must be logged here.
    if (!doc) {
        problems.Log();
        return std::nullopt;
    }
    return FromJson(*doc, relativePath);
}

}  // namespace Olvan::Map::Configs
