#pragma once

#include "engine/Pools/Template.h"

namespace Scenes {

class Layout;

// The contents of the map's popups, each laid out by its file in content/Layouts (read once,
// when the template is made) and wired to its popup component here.
class PopupTemplates {
  public:
    PopupTemplates() = delete;

    // The district purchase popup: title, picture, price row, buy and close buttons
    // (content/Layouts/DistrictPricePopup.json).
    static Engine::Template DistrictPrice();
    static Engine::Template DistrictPrice(const Layout& layout);
    // The question popup: asking (gift, ignore) and the thank-you shown after the gift
    // (content/Layouts/QuestionPopup.json, animated by content/Animators/QuestionPopup.json).
    static Engine::Template Question();
    static Engine::Template Question(const Layout& layout);
};

}  // namespace Scenes
