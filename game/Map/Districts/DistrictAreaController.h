#pragma once

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"
#include "engine/Render/PolygonCollider2D.h"
#include "game/Map/Districts/DistrictView.h"
#include "game/Map/Districts/IDistrict.h"

namespace Olvan::Map::Districts {

// One district area: its outline (which roads belong to it) and its cover.
class DistrictAreaController : public Engine::Component, public IDistrict {
  public:
    void SetType(DistrictType type) { _type = type; }

    DistrictType Type() const override { return _type; }
    Engine::PolygonCollider2D* Collider() const override { return _district.Get(); }
    bool IsActive() const override { return _isActive; }
    // Opening fades the cover away.
    void SetIsActive(bool value) override;
    // Shows the starting state at once: open for an initial district, closed otherwise.
    void Init(const Configs::DistrictDataConfig* config) override;

    const Configs::DistrictDataConfig* config() const { return _config; }

  private:
    void UpdateDistrict();

    DistrictType _type = DistrictType::FIRST;
    const Configs::DistrictDataConfig* _config = nullptr;
    Engine::Ref<Engine::PolygonCollider2D> _district;
    Engine::Ref<DistrictView> _view;
    bool _isActive = false;
};

}  // namespace Olvan::Map::Districts
