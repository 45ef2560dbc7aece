/*
 * Turns a JSON object of names and hex strings into a colour table and answers lookups in it.
 * Parse builds a table from given JSON, Shipped keeps one shared table for the content file, and
 * Get and Resolve both go through Find for names. Bad entries are logged and skipped, so one wrong
 * colour leaves the others usable.
 */
#include "game/Scenes/Palette.h"

#include <nlohmann/json.hpp>

#include "engine/Log/Log.h"
#include "engine/Resources/ContentProblems.h"
#include "engine/Resources/Resources.h"
#include "game/Scenes/ContentCache.h"
#include "game/Scenes/ContentJson.h"

namespace Scenes {

namespace {
// One "file: field: problem" line, worded as every content loader words it.
void PaletteProblem(const std::string& file, const std::string& field, const std::string& problem) {
    Engine::ContentProblems problems(file);
    problems.Error(field, problem);
    problems.Log();
}
}  // namespace

const Palette& Palette::Shipped() {
    // Read again when the file changes or the content folder does (tests and tools point it
    // elsewhere).
    static ContentCache<bool> seen;
    static Palette palette;
    static uint64_t generation = 0;
    if (!seen.Find(kFile)) {
        auto doc = LoadContentJson(kFile);
        palette = doc ? Parse(*doc, kFile) : Palette{};
        // Parse leaves the number at 0, so it is set again after each read from the static
        // counter: 1 for the first, 2 for the next.
        palette._generation = ++generation;
        seen.Keep(kFile, true);
    }
    return palette;
}

Palette Palette::Parse(const nlohmann::json& doc, const std::string& source) {
    Palette palette;
    // The checks run in this order because indexing a const JSON object with a missing key is
    // undefined.
    if (!doc.is_object() || !doc.contains("colors") || !doc["colors"].is_object()) {
        PaletteProblem(source, "colors", "must be an object of names and colours");
        return palette;
    }
    for (const auto& [name, value] : doc["colors"].items()) {
        auto color = value.is_string() ? Engine::Color::TryParseHex(value.get<std::string>()) : std::nullopt;
        if (!color) {
            PaletteProblem(source, "colors." + name, "must be a colour such as \"#F5C542\"");
            continue;
        }
        palette._colors[name] = *color;
    }
    return palette;
}

std::optional<Engine::Color> Palette::Find(const std::string& name) const {
    auto it = _colors.find(name);
    if (it == _colors.end())
        return std::nullopt;
    return it->second;
}

Engine::Color Palette::Get(const std::string& name) const {
    if (auto c = Find(name))
        return *c;
    PaletteProblem(kFile, "colors." + name, "missing; the game needs it");
    return Engine::Color(1, 0, 1, 1);
}

std::optional<Engine::Color> Palette::Resolve(const std::string& text) const {
    // The first character decides: a bad "#" text is not tried as a name.
    if (!text.empty() && text.front() == '#')
        return Engine::Color::TryParseHex(text);
    return Find(text);
}

}  // namespace Scenes
