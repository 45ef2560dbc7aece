#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/Pools/Template.h"

namespace Scenes {

class Layout;

// The templates of the core services: the audio player, the four one-shot effects and the
// popup root. Each reads its designer values from content/Templates/<Name>.json and its
// animation from content/Animators; a missing or wrong value is reported and the default used,
// so the game still runs.
class CoreTemplates {
  public:
    CoreTemplates() = delete;

    static Engine::Template AudioPlayer();
    static Engine::Template FloatingMessageFX();
    static Engine::Template MoneySpreadFX();
    static Engine::Template MoneyExplosionFX();
    static Engine::Template LevelUpFX();
    static Engine::Template PopupRoot();

    // The same from given values (tests, tools); `source` names them in error lines.
    static Engine::Template FloatingMessageFX(const nlohmann::json& values, const std::string& source);
    // The popup root is laid out by content/Layouts/PopupRoot.json.
    static Engine::Template PopupRoot(const nlohmann::json& values, const std::string& source,
                                      const Layout& layout);
    template <class TFX>
    static Engine::Template ParticlesFX(const std::string& name, const nlohmann::json& values,
                                        const std::string& source);

    // content/Templates/<name>.json, or an empty object (with an error line) when it is missing.
    static nlohmann::json LoadValues(const std::string& name);
};

}  // namespace Scenes
