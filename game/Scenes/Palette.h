#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/Render/Color.h"

namespace Scenes {

// The art direction's named colours (content/Palette.json), so layouts say "primary" rather
// than repeat a hex code, and a change of shade is one edit.
class Palette {
  public:
    static constexpr const char* kFile = "Palette.json";

    // content/Palette.json, read once per content folder; a broken entry is reported and left out.
    static const Palette& Shipped();
    // From given values; problems are reported under `source`.
    static Palette Parse(const nlohmann::json& doc, const std::string& source);

    // Changes whenever the shipped palette is read again (what was made from it is stale).
    uint64_t generation() const { return _generation; }

    std::optional<Engine::Color> Find(const std::string& name) const;
    // The named colour, or magenta (reported) when the palette lacks it: a gap shows on screen.
    Engine::Color Get(const std::string& name) const;
    // "#RRGGBB", "#RRGGBBAA" or a palette name.
    std::optional<Engine::Color> Resolve(const std::string& text) const;

  private:
    std::map<std::string, Engine::Color, std::less<>> _colors;
    uint64_t _generation = 0;
};

}  // namespace Scenes
