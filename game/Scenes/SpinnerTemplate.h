#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/Pools/Template.h"

namespace Scenes {

class Layout;

// The loading spinner the project's factory makes: laid out by content/Layouts/Spinner.json (the
// ring and its label; without a Label element it shows none), animated by
// content/Animators/Spinner.json and SpinnerRing.json.
class SpinnerTemplate {
  public:
    SpinnerTemplate() = delete;

    static Engine::Template Make();
    // From given values (their own "animator" and "ringAnimator" come first) and layout.
    static Engine::Template Make(const nlohmann::json& values, const std::string& source,
                                 const Layout& layout);
};

}  // namespace Scenes
