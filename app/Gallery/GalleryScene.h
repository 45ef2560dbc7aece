#pragma once

namespace Engine {
class Scene;
}

namespace App {

// The developer gallery: one screen with every drawing primitive the game uses, to check the
// backend by eye and by test. Object names are stable; the backend tests find the radial
// bars and buttons by them.
class GalleryScene {
  public:
    static void Build(Engine::Scene& scene);

    // Paths of the objects the tests look at.
    static constexpr const char* kRadialEmpty = "Canvas/Radials/Radial0/Fill";
    static constexpr const char* kRadialHalf = "Canvas/Radials/Radial50/Fill";
    static constexpr const char* kRadialFull = "Canvas/Radials/Radial100/Fill";
    static constexpr const char* kButtonNormal = "Canvas/Buttons/Normal";
    static constexpr const char* kButtonGreyed = "Canvas/Buttons/Greyed";
    static constexpr const char* kHalfAlphaGroup = "Canvas/HalfAlpha";
};

}  // namespace App
