/*
 * Each frame, looks through the price buttons, decides whether the arrow is needed and, if so,
 * places and turns it towards the nearest one. All positions are worked out in screen pixels and
 * only converted to the arrow's parent space at the end.
 */
#include "game/Map/Districts/DistrictEdgeHint.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Core/GameObject.h"
#include "engine/Math/Mathf.h"
#include "engine/Math/Quaternion.h"
#include "engine/Render/Screen.h"

namespace Olvan::Map::Districts {

void DistrictEdgeHint::LateUpdate() {
    Engine::RectTransform* arrow = _arrow.Get();
    if (!arrow)
        return;
    const float width = static_cast<float>(Engine::Screen::width());
    const float height = static_cast<float>(Engine::Screen::height());
    const Engine::Vector2 centre{width * 0.5f, height * 0.5f};
    bool anyShown = false;
    bool anyClosed = false;
    Engine::Vector2 nearest;
    float best = std::numeric_limits<float>::max();
    for (const auto& ref : _buttons) {
        Engine::RectTransform* button = ref.Get();
        // Bought buttons are destroyed or inactive and drop out here; with none left anyClosed
        // stays false and the arrow hides.
        if (!button || !button->gameObject()->activeInHierarchy())
            continue;
        anyClosed = true;
        const Engine::Rect r = button->GetScreenRect();
        // Any overlap with the screen counts as shown, while a rectangle that only touches an edge
        // does not.
        if (r.max().x > 0.0f && r.min().x < width && r.max().y > 0.0f && r.min().y < height)
            anyShown = true;
        const Engine::Vector2 at{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
        const float d = Engine::Vector2::Distance(at, centre);
        if (d < best) {
            best = d;
            nearest = at;
        }
    }
    const bool wanted = anyClosed && !anyShown;
    if (arrow->gameObject()->activeSelf() != wanted)
        arrow->gameObject()->SetActive(wanted);
    if (!wanted)
        return;
    // From the screen's centre towards the button, stopped at the inset edge.
    const Engine::Vector2 to = nearest - centre;
    const float inset = edgeInset * std::min(width, height);
    // The floor of 1 keeps the frame's half sizes positive even when the inset is half the short
    // side or more.
    const float halfW = std::max(centre.x - inset, 1.0f), halfH = std::max(centre.y - inset, 1.0f);
    // Scale that brings the direction to the nearer side of the frame. On a 1000 by 2000 screen
    // with inset 100 the half sizes are 400 and 900; for to = (2000, 500) the ratios are 0.2 and
    // 1.8, so 0.2 wins and the spot is (900, 1100). An axis with no offset gets the largest float
    // and leaves the choice to the other.
    const float reach =
        std::min(std::abs(to.x) > 0.0f ? halfW / std::abs(to.x) : std::numeric_limits<float>::max(),
                 std::abs(to.y) > 0.0f ? halfH / std::abs(to.y) : std::numeric_limits<float>::max());
    const Engine::Vector2 spot = centre + to * std::min(reach, 1.0f);
    Engine::Vector2 local;
    if (auto* parent = dynamic_cast<Engine::RectTransform*>(arrow->parent());
        parent && parent->ScreenToLocalPoint(spot, local))
        arrow->SetAnchoredPosition(local);
    // Screen y grows downwards; the picture points along +x.
    const float degrees = std::atan2(-to.y, to.x) * Engine::Mathf::Rad2Deg;
    // For to = (2000, 500), right and below the centre, the angle is about -14 degrees, a
    // clockwise turn.
    arrow->SetLocalRotation(Engine::Quaternion::AngleAxis(degrees, {0.0f, 0.0f, 1.0f}));
}

}  // namespace Olvan::Map::Districts
