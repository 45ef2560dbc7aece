/*
 * Loads a JSON document while collecting its problems, then logs them before returning the result,
 * empty or not.
 */
#include "game/DI/ContentJson.h"

#include "engine/Resources/ContentReader.h"

namespace DI {

std::optional<nlohmann::json> LoadContentJson(const std::string& relativePath) {
    Engine::ContentProblems problems(relativePath);
    auto doc = Engine::ContentReader::LoadDocument(relativePath, problems, Engine::kUnnamedDocumentWording);
    problems.Log();
    return doc;
}

}  // namespace DI
