#pragma once

#include <cstdint>

#include "game/Configs/ProgressActionFX/ProgressActionTypeFX.h"
#include "game/Core/Utils/IWeighable.h"

namespace Olvan::Map::Configs {

// One reaction a random choice may pick, with its relative weight.
class ProgressActionFX : public Core::Utils::IWeighable {
  public:
    ProgressActionFX() = default;
    ProgressActionFX(ProgressActionTypeFX type, int32_t weight) : _type(type), _weight(weight) {}

    ProgressActionTypeFX Type() const { return _type; }
    int32_t Weight() const override { return _weight; }

  private:
    ProgressActionTypeFX _type = ProgressActionTypeFX::NONE;
    int32_t _weight = 1;
};

}  // namespace Olvan::Map::Configs
