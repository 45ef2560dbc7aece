#pragma once

#include <cstdint>
#include <string>

namespace Olvan::Core::Popup {

enum class PopupType : int32_t {
    Question = 0,
    District = 1,
};

// "Question", "District": the id each popup's content is registered under.
std::string PopupTypeName(PopupType type);

}  // namespace Olvan::Core::Popup
