// parcel-city-editor: the designers' road editor. Opens the road network content, shows the
// city with its waypoints and roads, offers the authoring tools and writes the content back.
//
//   parcel-city-editor [FILE] [--screenshot OUT.png] [--select NAME] [--route X1 Y1 X2 Y2]
//
// FILE defaults to the project's content/Map/RoadNetwork.json. --screenshot draws a few frames,
// writes them to OUT.png and quits (for checks without anyone at the screen).
#include <SDL.h>
#include <SDL_image.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/editor/EditorView.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Log/Log.h"
#include "engine/Platform/CommandLine.h"
#include "engine/backends/sdl/PngFile.h"
#include "game/Editor/RoadEditor.h"

namespace {

struct Options {
    std::filesystem::path file =
        std::filesystem::path(PARCEL_CONTENT_DIR) / std::string(Olvan::Map::RoadNetworkContent::kDefaultPath);
    std::string screenshot;
    std::string select;
    std::optional<std::vector<float>> route;
};

const char* kUsage =
    "usage: parcel-city-editor [FILE] [--screenshot OUT.png] [--select NAME] [--route X1 Y1 X2 Y2]\n";

// The options, or none with `error` saying what is wrong.
std::optional<Options> Parse(int argc, char** argv, std::string& error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            std::exit(0);
        } else if (a == "--screenshot") {
            const char* v = next();
            if (!v || !*v) {
                // An empty name would fall through to the interactive editor, which never
                // ends where no one is at the screen.
                error = "--screenshot needs a file name";
                return std::nullopt;
            }
            o.screenshot = v;
        } else if (a == "--select") {
            const char* v = next();
            if (!v) {
                error = "--select needs a waypoint name";
                return std::nullopt;
            }
            o.select = v;
        } else if (a == "--route") {
            std::vector<float> r;
            for (int k = 0; k < 4; ++k) {
                const char* v = next();
                const std::optional<double> f = v ? Engine::CommandLine::Number(v) : std::nullopt;
                if (!f || std::fabs(*f) > static_cast<double>(FLT_MAX)) {
                    error = "--route needs four numbers X1 Y1 X2 Y2" +
                            (v ? std::string(", not \"") + v + "\"" : std::string());
                    return std::nullopt;
                }
                r.push_back(static_cast<float>(*f));
            }
            o.route = r;
        } else if (!a.empty() && a[0] == '-') {
            error = "unknown option \"" + a + "\"";
            return std::nullopt;
        } else {
            o.file = a;
        }
    }
    return o;
}

// Empty when the picture is written; otherwise why not.
std::string SaveScreenshot(SDL_Renderer* renderer, const std::string& path) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0)
        return std::string("cannot read the window's size: ") + SDL_GetError();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!surface)
        return std::string("cannot make the picture: ") + SDL_GetError();
    std::string problem;
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, surface->pixels, surface->pitch) !=
        0)
        problem = std::string("cannot read the frame: ") + SDL_GetError();
    else
        problem = Engine::Sdl::PngFile::Write(surface, path);
    SDL_FreeSurface(surface);
    return problem;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto options = Parse(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "parcel-city-editor: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    const bool shooting = !options->screenshot.empty();

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "parcel-city-editor: cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    IMG_Init(IMG_INIT_PNG);
    SDL_Window* window = SDL_CreateWindow(
        "Parcel City road editor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1400, 900,
        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (shooting ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN));
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
               : nullptr;
    if (!renderer && window)
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        std::fprintf(stderr, "parcel-city-editor: cannot open a window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // the layout is fixed; nothing to remember
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForSDLRenderer(window);
    ImGui_ImplSDLRenderer_Init(renderer);

    int status = 0;
    {
        Engine::Runtime runtime;
        Engine::Scene scene{runtime, "RoadEditor"};
        Olvan::Editor::RoadEditor editor{scene};
        App::EditorView* viewPtr = nullptr;
        // Log lines (such as broken links) show in the editor as well as on the terminal.
        auto previous = Engine::Log::SetSink([&](Engine::LogLevel level, std::string_view text) {
            std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
            if (viewPtr)
                viewPtr->AddLogLine((level == Engine::LogLevel::Error ? "error: " : "") + std::string(text));
        });
        App::EditorView view{editor, renderer};
        viewPtr = &view;
        bool running = true;
        if (!editor.Load(options->file)) {
            for (const auto& p : editor.problems())
                std::fprintf(stderr, "%s\n", p.c_str());
            // At the screen the problems show in the editor; a check without anyone there
            // must not mistake a picture of the error list for the network.
            if (shooting) {
                std::fprintf(stderr, "parcel-city-editor: %s could not be opened; no screenshot written\n",
                             options->file.string().c_str());
                status = 1;
                running = false;
            }
        }
        if (!options->select.empty())
            view.SelectByName(options->select);
        if (options->route) {
            const auto& r = *options->route;
            view.PreviewRoute({r[0], r[1], 0}, {r[2], r[3], 0});
        }

        int frames = 0;
        while (running) {
            SDL_Event event;
            while (SDL_PollEvent(&event)) {
                ImGui_ImplSDL2_ProcessEvent(&event);
                const bool closing =
                    event.type == SDL_QUIT ||
                    (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE &&
                     event.window.windowID == SDL_GetWindowID(window));
                if (closing && view.RequestClose())
                    running = false;
            }
            if (view.closeConfirmed())
                running = false;
            ImGui_ImplSDLRenderer_NewFrame();
            ImGui_ImplSDL2_NewFrame();
            ImGui::NewFrame();
            view.Draw();
            ImGui::Render();
            SDL_SetRenderDrawColor(renderer, 30, 30, 30, 255);
            SDL_RenderClear(renderer);
            ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
            ++frames;
            // A few frames let the layout settle before the picture is taken.
            if (shooting && frames >= 4) {
                if (const std::string problem = SaveScreenshot(renderer, options->screenshot);
                    !problem.empty()) {
                    std::fprintf(stderr, "parcel-city-editor: cannot write %s: %s\n",
                                 options->screenshot.c_str(), problem.c_str());
                    status = 1;
                }
                running = false;
            }
            SDL_RenderPresent(renderer);
        }
        viewPtr = nullptr;
        Engine::Log::SetSink(previous);
    }

    ImGui_ImplSDLRenderer_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    IMG_Quit();
    SDL_Quit();
    return status;
}
