#pragma once

namespace Olvan {

inline constexpr const char* kGameTitle = "Parcel City";

// The version shown in logs and the simulator's report.
const char* GameVersion();

}  // namespace Olvan
