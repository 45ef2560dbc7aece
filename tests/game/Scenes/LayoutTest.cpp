/*
 * Checks the path from layout and palette JSON to the UI objects built from it. Edited files must
 * show on screen, while wrong fields, bad colours, missing elements and missing files must each
 * give an error line and still leave something usable. Some cases write files into the temporary
 * content root and load them or build the loading scene; others parse JSON directly with a palette
 * of their own. Log captures are opened just before the step under test, so their exact lists hold
 * only its lines.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Core/GameObject.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Log/Log.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"
#include "game/Scenes/Layout.h"
#include "game/Scenes/LoadingScene.h"
#include "game/Scenes/Palette.h"
#include "tests/game/Scenes/ContentRootFixture.h"

using namespace Engine;

namespace {

// Reads from the source content folder fixed at build time, not from the test's temporary root. An
// unreadable file gives an empty string, which then fails in the JSON parser.
std::string Shipped(const char* path) {
    std::ifstream in(std::filesystem::path(PARCEL_CONTENT_DIR) / path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Gives null both when nothing is at the path and when the object there has a plain transform, so
// one check covers the two.
Engine::RectTransform* RectOf(Engine::Scene& scene, const std::string& path) {
    Engine::GameObject* go = scene.Find(path);
    return go ? dynamic_cast<Engine::RectTransform*>(go->transform()) : nullptr;
}

class LayoutFiles : public SceneTests::ContentRootFixture {
  protected:
    Engine::Runtime runtime;
    Engine::Scene scene{runtime, "Test"};
};

// The designer's edit reaches the screen: the play button moved in the file is built at its new
// place, recoloured through the palette, and is still the button the scene wires.
TEST_F(LayoutFiles, AButtonMovedInTheFileIsBuiltAtItsNewPlace) {
    nlohmann::json layout = nlohmann::json::parse(Shipped("Layouts/Loading.json"));
    // The elements are reached by position in the shipped file. The name checks stop the test if
    // that order changes, before a wrong element is edited. card and play are references, so the
    // edits below land in layout itself.
    nlohmann::json& card = layout["elements"][5]["children"][1];
    ASSERT_EQ(card["name"], "Card");
    nlohmann::json& play = card["children"][5];
    ASSERT_EQ(play["name"], "PlayButton");
    play["position"] = {120, 260};
    play["image"]["color"] = "danger";
    // The temporary root starts empty, so the palette and scene settings have to be copied in
    // beside the edited layout.
    Put("Layouts/Loading.json", layout.dump());
    Put("Palette.json", Shipped("Palette.json"));
    Put("Scenes/Loading.json", Shipped("Scenes/Loading.json"));

    Scenes::BuildLoadingScene(scene);
    Engine::RectTransform* button = RectOf(scene, "Canvas/PrivacyPage/Card/PlayButton");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->anchoredPosition(), (Vector2{120, 260}));
    // The size was not edited, so it must still be the shipped one.
    EXPECT_EQ(button->sizeDelta(), (Vector2{600, 180}));
    EXPECT_EQ(button->gameObject()->GetComponent<Image>()->color, Color::FromHex("#E74C3C"));
    EXPECT_NE(button->gameObject()->GetComponent<Button>(), nullptr);
}

// A layout is read once per run, but an edit made while the game runs shows at the next load.
TEST_F(LayoutFiles, AnEditedFileIsReadAgainAtTheNextLoad) {
    Put("Palette.json", Shipped("Palette.json"));
    auto layoutWithPlayAt = [](int x) {
        nlohmann::json layout = nlohmann::json::parse(Shipped("Layouts/Loading.json"));
        layout["elements"][5]["children"][1]["children"][5]["position"] = {x, 150};
        return layout.dump();
    };
    // Paths in a Built start at the layout's own top elements, so there is no "Canvas/" as in a
    // scene lookup.
    const char* play = "PrivacyPage/Card/PlayButton";
    Put("Layouts/Loading.json", layoutWithPlayAt(10));
    EXPECT_EQ(Scenes::Layout::Load("Loading").Build(scene, nullptr)[play]->anchoredPosition(),
              (Vector2{10, 150}));
    // Loading the unchanged file again must give the same result; the edit that follows must then
    // replace whatever was kept from these two loads.
    EXPECT_EQ(Scenes::Layout::Load("Loading").Build(scene, nullptr)[play]->anchoredPosition(),
              (Vector2{10, 150}));
    Put("Layouts/Loading.json", layoutWithPlayAt(-200));
    EXPECT_EQ(Scenes::Layout::Load("Loading").Build(scene, nullptr)[play]->anchoredPosition(),
              (Vector2{-200, 150}));
}

TEST_F(LayoutFiles, AWrongFieldIsReportedWithItsPathAndTheRestStillBuilds) {
    // Only "ink" is defined, so "inky" in a case below is an unknown name.
    const Scenes::Palette palette =
        Scenes::Palette::Parse({{"colors", {{"ink", "#2D3436"}}}}, "Palette.json");
    // nlohmann turns a braced list into an object when each item is a pair starting with a string.
    // So {{"name", "B"}} is one object and is refused as children, while one more pair of braces
    // makes a list.
    struct Case {
        nlohmann::json element;
        std::string error;
    } cases[] = {
        {{{"name", "A"}, {"size", {-10, 20}}}, "elements[1].size: must be [width, height], each 0 or more"},
        {{{"name", "A"}, {"size", {1, 2, 3}}}, "elements[1].size: must be [x, y] with two finite numbers"},
        {{{"size", {10, 20}}}, "elements[1].name: missing"},
        {{{"name", "A/B"}}, "elements[1].name: must be a name without '/'"},
        {{{"name", "A"}, {"image", {{"color", "inky"}}}},
         "elements[1].image.color: must be a colour: \"#F5C542\", [r, g, b, a] from 0 to 1, or a name from "
         "Palette.json"},
        {{{"name", "A"}, {"image", {{"color", {0, 0, 2}}}}},
         "elements[1].image.color: must be a colour: \"#F5C542\", [r, g, b, a] from 0 to 1, or a name from "
         "Palette.json"},
        {{{"name", "A"}, {"text", {{"value", "Hi"}, {"size", 20}}}},
         "elements[1].text.size: must be a whole number from 36 to 400"},
        {{{"name", "A"}, {"text", {{"alignment", "Middle"}}}},
         "elements[1].text.alignment: must be one of UpperLeft, UpperCenter, UpperRight, MiddleLeft, "
         "MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight"},
        {{{"name", "A"}, {"text", {{"bestFit", {60, 40}}}}},
         "elements[1].text.bestFit: must be [smallest, largest] whole sizes with 36 <= smallest <= largest "
         "<= 400"},
        {{{"name", "A"}, {"children", {{"name", "B"}}}}, "elements[1].children: must be a list of elements"},
        {{{"name", "A"}, {"children", {{{"name", "B"}}, {{"name", "B"}}}}},
         "elements[1].children[1].name: \"B\" is used twice under one parent"},
        {"Card", "elements[1]: must be an element (an object with a name)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element.dump());
        // The faulty element comes second, which is why each error starts with elements[1]. The
        // valid Title before it shows that one bad element does not stop the others.
        const nlohmann::json doc = {
            {"elements",
             {{{"name", "Title"}, {"size", {200, 80}}, {"text", {{"value", "Hi"}, {"color", "ink"}}}},
              c.element}}};
        LogCapture log;
        const Scenes::Layout layout = Scenes::Layout::Parse(doc, "Layouts/Test.json", palette);
        EXPECT_EQ(log.Lines(LogLevel::Error), std::vector<std::string>{"Layouts/Test.json: " + c.error});
        const Scenes::Layout::Built built = layout.Build(scene, nullptr);
        // Looked up in this pass's Built, because the scene still holds the Titles of earlier
        // passes.
        EXPECT_EQ(built.Text("Title")->color, Color::FromHex("#2D3436"));
    }
}

// A wrong colour in the palette is reported and left out; the rest of the palette still serves,
// and a layout naming the missing one falls back to its default with its own line.
TEST_F(LayoutFiles, APaletteEntryThatIsNoColourIsReportedAndLeftOut) {
    LogCapture log;
    const Scenes::Palette palette = Scenes::Palette::Parse(
        nlohmann::json::parse(R"({"colors": {"ink": "#2D3436", "sky": "blue", "sea": 7}})"), "Palette.json");
    EXPECT_EQ(palette.Resolve("ink"), Color::FromHex("#2D3436"));
    // A hex colour resolves by itself, without an entry in the palette.
    EXPECT_EQ(palette.Resolve("#E74C3C"), Color::FromHex("#E74C3C"));
    EXPECT_FALSE(palette.Resolve("sky").has_value());
    // "sea" is reported before "sky" although the text has them the other way round, because
    // nlohmann::json keeps object keys sorted.
    EXPECT_EQ(log.Lines(LogLevel::Error),
              (std::vector<std::string>{"Palette.json: colors.sea: must be a colour such as \"#F5C542\"",
                                        "Palette.json: colors.sky: must be a colour such as \"#F5C542\""}));
    // Drops the palette's two lines so that the count below covers only the layout, whose unknown
    // colour becomes white.
    log.Clear();
    const Scenes::Layout layout = Scenes::Layout::Parse(
        {{"elements", {{{"name", "Sky"}, {"image", {{"color", "sky"}}}}}}}, "Layouts/Test.json", palette);
    EXPECT_EQ(layout.Build(scene, nullptr).Image("Sky")->color, Color::white());
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

// Code that asks for an element the file lacks gets an empty stand-in and one error line, never
// a null to trip over.
TEST_F(LayoutFiles, AnElementTheSceneNeedsButTheFileLacksIsReportedAndStoodIn) {
    const Scenes::Layout layout = Scenes::Layout::Parse(
        {{"elements", {{{"name", "Card"}, {"children", {{{"name", "Title"}}}}}}}}, "Layouts/Test.json", {});
    const Scenes::Layout::Built built = layout.Build(scene, nullptr);
    EXPECT_TRUE(built.Has("Card/Title"));
    LogCapture log;
    // Card exists but has no PlayButton, so an object named after the last part of the path is
    // made under Card.
    Engine::GameObject* play = built.Object("Card/PlayButton");
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->name, "PlayButton");
    EXPECT_EQ(play->transform()->parent(), built["Card"]) << "under the nearest element of its path";
    // Here the element exists and only its image is missing, so the error names the path with
    // ".image" added.
    ASSERT_NE(built.Image("Card/Title"), nullptr);
    EXPECT_EQ(log.Lines(LogLevel::Error),
              (std::vector<std::string>{"Layouts/Test.json: Card/PlayButton: missing; the scene needs it",
                                        "Layouts/Test.json: Card/Title.image: missing; the scene needs it"}));
    EXPECT_EQ(built.Object("Card/PlayButton"), play) << "made once";
}

// Loading a layout whose file is absent or not JSON is one error, and a scene built from it
// still comes up (with stand-ins) rather than crashing.
TEST_F(LayoutFiles, AMissingOrBrokenLayoutFileStillBuildsTheScene) {
    Put("Palette.json", Shipped("Palette.json"));
    Put("Scenes/Loading.json", Shipped("Scenes/Loading.json"));
    // The null entry stands for no file at all. The cast is needed because a bare nullptr has a
    // type of its own and the list could not be deduced. The other two are cut-off JSON and valid
    // JSON of the wrong kind.
    for (const char* text : {static_cast<const char*>(nullptr), "{\"elements\": [", "[]"}) {
        SCOPED_TRACE(text ? text : "(missing)");
        // Removes the file left by the previous pass; removing one that does not exist is not an
        // error.
        std::filesystem::remove(root / "Layouts/Loading.json");
        if (text)
            Put("Layouts/Loading.json", text);
        LogCapture log;
        Scenes::BuildLoadingScene(scene);
        ASSERT_GE(log.Count(LogLevel::Error), 1u);
        EXPECT_EQ(log.Lines(LogLevel::Error).front().rfind("Layouts/Loading.json: ", 0), 0u)
            << log.Lines(LogLevel::Error).front();
        EXPECT_NE(scene.Find("Canvas/PrivacyPage/PlayButton"), nullptr);
    }
}

}  // namespace
