/*
 * Sends the collected problem lines to the log, each kind at its own level.
 */
#include "engine/Resources/ContentProblems.h"

#include "engine/Log/Log.h"

namespace Engine {

void ContentProblems::Log() const {
    for (const std::string& e : errors)
        Engine::Log::Error(e);
    for (const std::string& w : warnings)
        Engine::Log::Warning(w);
}

}  // namespace Engine
