/*
 * Supplies the version text as a string literal, which callers never free.
 */
#include "game/GameInfo.h"

namespace Olvan {

const char* GameVersion() { return "0.1.0"; }

}  // namespace Olvan
