/*
 * Reads content files through the engine's ContentReader and logs the collected problems before
 * returning, whether or not there is a document.
 */
#include "game/Scenes/ContentJson.h"

#include "engine/Resources/ContentReader.h"

namespace Scenes {

std::optional<nlohmann::json> LoadContentJson(const std::string& relativePath) {
    Engine::ContentProblems problems(relativePath);
    auto doc = Engine::ContentReader::LoadDocument(relativePath, problems, Engine::kUnnamedDocumentWording);
    problems.Log();
    return doc;
}

nlohmann::json LoadContentObject(const std::string& relativePath) {
    Engine::ContentProblems problems(relativePath);
    auto doc = Engine::ContentReader::LoadDocument(relativePath, problems, Engine::kUnnamedDocumentWording);
    // A file holding [1, 2] parses well but has no named values. It is dropped before Log runs, so
    // this error is logged too.
    if (doc && !doc->is_object()) {
        problems.Error("top level", "must be an object");
        doc.reset();
    }
    problems.Log();
    return doc ? std::move(*doc) : nlohmann::json::object();
}

}  // namespace Scenes
