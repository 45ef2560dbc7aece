/*
 * Adds each frame's time to an angle, wrapped at 360 degrees, and puts its object at that angle on
 * the circle.
 */
#include "app/Gallery/GalleryOrbit.h"

#include <cmath>

#include "engine/Core/Time.h"
#include "engine/Core/Transform.h"
#include "engine/Math/Mathf.h"

namespace App {

void GalleryOrbit::Update() {
    _angle = std::fmod(_angle + degreesPerSecond * Engine::Time::deltaTime(), 360.0f);
    float rad = _angle * Engine::Mathf::Deg2Rad;
    transform()->SetPosition(centre + Engine::Vector3{std::cos(rad) * radius, std::sin(rad) * radius, 0.0f});
}

}  // namespace App
