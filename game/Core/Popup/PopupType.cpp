/*
 * Gives the id for a popup type; a value outside the enum yields text such as "PopupType(7)".
 */
#include "game/Core/Popup/PopupType.h"

namespace Olvan::Core::Popup {

std::string PopupTypeName(PopupType type) {
    switch (type) {
        case PopupType::Question:
            return "Question";
        case PopupType::District:
            return "District";
    }
    return "PopupType(" + std::to_string(static_cast<int32_t>(type)) + ")";
}

}  // namespace Olvan::Core::Popup
