#pragma once

#include <string_view>

namespace Olvan::Map {

// Every event name the map scene publishes on its EventManager.
class MapGameEvents {
  public:
    static constexpr std::string_view TASK_CREATED = "TaskCreated";
    static constexpr std::string_view TASK_ACTION_PROGRESS = "TaskActionProgress";  // string: order id
    static constexpr std::string_view TASK_COMPLETED = "TaskCompleted";             // string: order id
    static constexpr std::string_view TASK_EXPIRED = "TaskExpired";                 // string: order id
    static constexpr std::string_view AGENT_REFRESHED = "AgentRefreshed";
    static constexpr std::string_view TIPS_CLICKED = "TipsClicked";
    static constexpr std::string_view SCORE_UPDATED = "ScoreUpdated";
    static constexpr std::string_view PLAYER_UPGRADED = "PlayerUpgraded";
    static constexpr std::string_view ADD_DISTRICT = "AddDistrict";  // sender offers IDistrictPrice
    static constexpr std::string_view VIDEO_ADD_DISTRICT = "VideoAddDistrict";             // DistrictType
    static constexpr std::string_view BOTTOM_UI_BUTTON_CLICKED = "BottomUiButtonClicked";  // PlayerUpgradeVO
    static constexpr std::string_view OPEN_WINDOW = "OpenWindow";                          // WindowType
};

}  // namespace Olvan::Map
