#include "game/DI/ContentJson.h"

#include <fstream>
#include <iterator>
#include <string>

#include "engine/Log/Log.h"
#include "engine/Resources/JsonDepth.h"
#include "engine/Resources/Resources.h"

namespace DI {

std::optional<nlohmann::json> LoadContentJson(const std::string& relativePath) {
    const std::filesystem::path full = Engine::Resources::contentRoot() / relativePath;
    std::ifstream in(full, std::ios::binary);
    if (!in) {
        Engine::Log::Error(relativePath + ": cannot open " + full.string());
        return std::nullopt;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!Engine::JsonNestingWithin(text)) {
        Engine::Log::Error(relativePath + ": (document): nested deeper than " +
                           std::to_string(Engine::kMaxJsonNesting) + " levels");
        return std::nullopt;
    }
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        Engine::Log::Error(relativePath + ": not valid JSON");
        return std::nullopt;
    }
    return doc;
}

}  // namespace DI
