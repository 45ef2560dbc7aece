// The game: a window (or a screenshot, or a headless run) around the game's rules.
#include <cstdio>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/GameProgram.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = App::AppOptions::Parse(args, error);
    if (!options) {
        std::fprintf(stderr, "parcel-city: %s\n%s", error.c_str(), App::AppOptions::Usage());
        return 2;
    }
    if (options->help) {
        std::fputs(App::AppOptions::Usage(), stdout);
        return 0;
    }
    return App::GameProgram::Run(*options);
}
