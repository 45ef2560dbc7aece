#pragma once

#include "game/Configs/District/DistrictDataConfig.h"
#include "game/Map/Districts/DistrictType.h"

namespace Engine {
class PolygonCollider2D;
}

namespace Olvan::Map::Districts {

// One district area of the map: its outline and whether it is open.
class IDistrict {
  public:
    virtual ~IDistrict() = default;
    virtual DistrictType Type() const = 0;
    virtual Engine::PolygonCollider2D* Collider() const = 0;
    virtual bool IsActive() const = 0;
    virtual void SetIsActive(bool value) = 0;
    // `config` may be null when the designers left the district out of the table: it then
    // stays closed.
    virtual void Init(const Configs::DistrictDataConfig* config) = 0;
};

}  // namespace Olvan::Map::Districts
