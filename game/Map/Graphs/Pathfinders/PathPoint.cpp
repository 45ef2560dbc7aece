/*
 * Builds a road point, copying the position and moving both id strings into place.
 */
#include "game/Map/Graphs/Pathfinders/PathPoint.h"

#include <utility>

namespace Olvan::Map {

PathPoint::PathPoint(const Engine::Vector3& point_, std::string pointId_, std::string edgeToPoint_)
    : point(point_), pointId(std::move(pointId_)), edgeToPoint(std::move(edgeToPoint_)) {}

}  // namespace Olvan::Map
