/*
 * Drives one EditorView through a save that works and one that cannot, checking the returned bool,
 * the status text and the editor's list of problems. The view is built over a RoadEditor that has
 * loaded a small network from a temporary file. Deleting the folder between the two saves is what
 * makes the second one fail.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>

#include "app/editor/EditorView.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Log/Log.h"
#include "game/Editor/RoadEditor.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kNetwork = R"({
  "waypoints": [{"name": "a", "position": [0, 0]}, {"name": "b", "position": [4, 0]}],
  "links": [{"node1": "a", "node2": "b", "dir": "BI", "isSpawn": true}],
  "districts": [{"type": "FIRST", "polygon": [[-1.0, -1.0], [5.0, -1.0], [5.0, 5.0], [-1.0, 5.0]]}]
})";

// The status line says what happened to the file: a save that failed is not "nothing to change".
TEST(EditorView, TheStatusLineTellsASavedFileFromAFailedSave) {
    const fs::path folder = fs::path(::testing::TempDir()) / "parcel-editor-view";
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(folder / "RoadNetwork.json") << kNetwork;

    // The software renderer draws into this surface, so no window is needed, and the surface must
    // outlive it.
    SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(screen);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    Engine::LogCapture log;
    {
        // Leaving this block destroys the view, editor, scene and runtime, in that order, while
        // the renderer still exists.
        Engine::Runtime runtime;
        Engine::Scene scene{runtime, "RoadEditor"};
        Olvan::Editor::RoadEditor editor{scene};
        App::EditorView view{editor, renderer};
        ASSERT_TRUE(editor.Load(folder / "RoadNetwork.json"))
            << (editor.problems().empty() ? "" : editor.problems().front());
        EXPECT_TRUE(view.Save());
        EXPECT_EQ(view.status(), "Saved");

        // The folder is gone under the open file: the save fails, and says so.
        fs::remove_all(folder);
        EXPECT_FALSE(view.Save());
        EXPECT_EQ(view.status(), "Not saved: see the problems above");
        // Calling front() on an empty list is undefined, so the ASSERT leaves the test first.
        ASSERT_FALSE(editor.problems().empty());
        EXPECT_NE(editor.problems().front().find("cannot be written"), std::string::npos)
            << editor.problems().front();
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(screen);
}

}  // namespace
