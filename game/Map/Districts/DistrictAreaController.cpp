/*
 * Keeps one area's open flag and mirrors it on the cover, at once from Init and with a fade from
 * SetIsActive. Init looks up the view and the collider, so it has to run before either is used.
 */
#include "game/Map/Districts/DistrictAreaController.h"

namespace Olvan::Map::Districts {

void DistrictAreaController::Init(const Configs::DistrictDataConfig* config) {
    _config = config;
    _isActive = config && config->IsInitDistrict;
    _view = GetComponent<DistrictView>();
    _district = GetComponent<Engine::PolygonCollider2D>();
    if (DistrictView* view = _view.Get())
        view->UpdateView(_isActive, false);
}

void DistrictAreaController::SetIsActive(bool value) {
    _isActive = value;
    UpdateDistrict();
}

void DistrictAreaController::UpdateDistrict() {
    if (DistrictView* view = _view.Get())
        view->UpdateView(_isActive, true);
}

}  // namespace Olvan::Map::Districts
