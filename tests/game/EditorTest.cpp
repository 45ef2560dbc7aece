/*
 * Drives a RoadEditor over a four-waypoint network and checks what it holds, what it writes and
 * what it refuses to write. The fixture puts kNetwork in a temporary file, Open() loads it, the
 * tests edit through the editor's commands, and the outcome is read back from SaveText(), the
 * file, or a graph built from it. Undoing the edits, or saving without any, has to give the bytes
 * of kNetwork again. Links made by hand go through UpdateLinks() and then SaveLinks() before a
 * test looks for them among the saved links.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Log/Log.h"
#include "game/Editor/RoadEditor.h"
#include "game/Map/Graphs/RoadNetworkContent.h"
#include "game/Map/Graphs/WPManager.h"

using namespace Olvan::Map;
using Engine::Vector3;
using Olvan::Editor::RoadEditor;
using Dir = Link::Direction;

namespace {

// Written in the layout the editor writes, with keys the editor does not know.
constexpr const char* kNetwork = R"({
  "version": 3,
  "waypoints": [
    {"name": "a", "position": [0, 0]},
    {"name": "b", "position": [4, 0], "note": "by the station"},
    {"name": "c", "position": [4, 4]},
    {"name": "d", "position": [0, 4], "active": false}
  ],
  "links": [
    {"node1": "a", "node2": "b", "dir": "BI", "isSpawn": true},
    {"node1": "b", "node2": "c", "dir": "UNI", "lanes": 2},
    {"node1": "c", "node2": "d", "dir": "BI"}
  ],
  "districts": [
    {"type": "FIRST", "polygon": [[-1.0, -1.0], [5.0, -1.0], [5.0, 5.0], [-1.0, 5.0]]}
  ]
}
)";

// Binary mode, here and where the fixture writes, stops line ends from being translated, so
// comparisons with kNetwork are byte for byte. A file that cannot be opened comes back as an empty
// string.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Gives each test its own folder with a fresh copy of kNetwork, so a test may save over the file
// without disturbing another one.
class EditorTest : public ::testing::Test {
  protected:
    EditorTest() {
        dir = std::filesystem::temp_directory_path() /
              ("parcel-editor-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        file = dir / "RoadNetwork.json";
        // The unnamed stream is closed at the end of this statement, so the text is on disk before
        // a test opens the file.
        std::ofstream(file, std::ios::binary) << kNetwork;
    }
    ~EditorTest() override {
        // With an error code, remove_all reports a failure instead of throwing; an exception
        // leaving a destructor would end the whole test program.
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    void Open() { ASSERT_TRUE(editor.Load(file)) << (editor.problems().empty() ? "" : editor.problems()[0]); }
    // Writes the manager's links in list order as short texts, so one comparison covers order,
    // direction and spawn mark. A two-way spawn link from a to b gives "a<>b*", a one-way link
    // from b to c gives "b>c".
    std::vector<std::string> SavedLinks() const {
        std::vector<std::string> out;
        for (const Link& l : editor.manager()->links)
            out.push_back(l.node1->name + (l.dir == Dir::BI ? "<>" : ">") + l.node2->name +
                          (l.isSpawn ? "*" : ""));
        return out;
    }

    // The order matters: the scene takes the runtime and the editor takes the scene, and they are
    // destroyed in reverse.
    Engine::Runtime runtime;
    Engine::Scene scene{runtime, "Editor"};
    RoadEditor editor{scene};
    std::filesystem::path dir;
    std::filesystem::path file;
};

using Texts = std::vector<std::string>;

TEST_F(EditorTest, SavingWithoutChangesGivesTheSameBytes) {
    Open();
    EXPECT_EQ(editor.SaveText(), kNetwork);
    ASSERT_TRUE(editor.Save());
    EXPECT_EQ(ReadAll(file), kNetwork);
    EXPECT_FALSE(std::filesystem::exists(dir / "RoadNetwork.json.saving"));
}

TEST_F(EditorTest, TheCitysContentSurvivesARoundTrip) {
    const std::filesystem::path city =
        std::filesystem::path(PARCEL_CONTENT_DIR) / RoadNetworkContent::kDefaultPath;
    ASSERT_TRUE(editor.Load(city)) << (editor.problems().empty() ? "" : editor.problems()[0]);
    // Spacing may differ between parsed documents, but ordered_json keeps and compares members in
    // file order, so a reordered key would fail.
    const auto original = nlohmann::ordered_json::parse(ReadAll(city));
    EXPECT_EQ(nlohmann::ordered_json::parse(editor.SaveText()), original);
    // And the game reads what would be written.
    EXPECT_TRUE(RoadNetworkContent::Parse(editor.SaveText()).data.has_value());
}

TEST_F(EditorTest, EditsKeepWhatTheEditorDoesNotOwn) {
    Open();
    ASSERT_TRUE(editor.MoveWaypoint(editor.FindNode("b"), {4.25f, -0.1f, 0}));
    ASSERT_TRUE(editor.Save());
    const auto doc = nlohmann::ordered_json::parse(ReadAll(file));
    EXPECT_EQ(doc["version"], 3);
    EXPECT_EQ(doc["waypoints"][1]["note"], "by the station");
    // Widening -0.1f to double would print -0.10000000149011612, so this holds the editor to the
    // short form of the float. The z of the move is not written.
    EXPECT_EQ(doc["waypoints"][1]["position"].dump(), "[4.25,-0.1]");
    EXPECT_EQ(doc["waypoints"][3]["active"], false);
    EXPECT_EQ(doc["links"][1]["lanes"], 2);
    EXPECT_EQ(doc["districts"], nlohmann::ordered_json::parse(kNetwork)["districts"]);
    EXPECT_FALSE(editor.dirty());
}

TEST_F(EditorTest, BadContentIsNamedAndNeverSavedOver) {
    Open();
    const struct {
        const char* text;
        const char* problem;
    } cases[] = {
        {"{\"waypoints\": [", "Broken.json: (document): is not valid JSON"},
        {R"({"waypoints": [{"name": "a", "position": [0, 0]}],
             "links": [{"node1": "a", "node2": "ghost", "isSpawn": true}], "districts": []})",
         "Broken.json: links[0].node2: names no waypoint of this file: \"ghost\""},
    };
    for (const auto& k : cases) {
        EXPECT_FALSE(editor.LoadText(k.text, "Broken.json"));
        ASSERT_FALSE(editor.problems().empty());
        EXPECT_NE(editor.problems()[0].find(k.problem), std::string::npos) << editor.problems()[0];
        // What was open stays open, and saving still writes it, not the broken text.
        EXPECT_NE(editor.FindNode("c"), nullptr);
        EXPECT_EQ(editor.SaveText(), kNetwork);
    }

    RoadEditor fresh{scene};
    EXPECT_FALSE(fresh.Load(dir / "missing.json"));
    // An editor that has loaded nothing has nothing to write, so SaveTo has to refuse, or the good
    // file would be replaced.
    EXPECT_FALSE(fresh.SaveTo(file));
    EXPECT_EQ(ReadAll(file), kNetwork);
}

TEST_F(EditorTest, ASaveTheGameCouldNotLoadIsRefused) {
    Open();
    // Deleting a spawn-road end leaves no spawn road: the vehicles would have no base.
    ASSERT_TRUE(editor.DeleteWaypoint(editor.FindNode("a")));
    EXPECT_EQ(SavedLinks(), (Texts{"b>c", "c<>d"}));
    EXPECT_FALSE(editor.Save());
    ASSERT_GE(editor.problems().size(), 2u);
    EXPECT_NE(editor.problems()[1].find("no link has \"isSpawn\": true"), std::string::npos);
    EXPECT_EQ(ReadAll(file), kNetwork);
    // The refused save leaves the undo step in place, and one step brings back the waypoint
    // together with its link and spawn mark.
    EXPECT_TRUE(editor.Undo());
    EXPECT_EQ(editor.SaveText(), kNetwork);
}

TEST_F(EditorTest, AnEditShowsUpInTheGraphTheGameBuilds) {
    Open();
    DebugNode* e = editor.AddWaypoint({8, 0, 0}, "e");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(editor.AddWaypoint({9, 9, 0}, "e"), nullptr);  // names stay unique
    editor.Select(e);
    ASSERT_TRUE(editor.LinkByHand(e, editor.FindNode("b")));
    ASSERT_TRUE(editor.UpdateLinks());  // mutual, and the working list rebuilt
    ASSERT_TRUE(editor.SaveLinks());
    // The designer's one-way road stays one-way through the rebuild.
    EXPECT_EQ(SavedLinks(), (Texts{"a<>b*", "b>c", "b<>e", "c<>d"}));
    ASSERT_TRUE(editor.Save());

    Engine::LogCapture log;
    auto loaded = RoadNetworkContent::LoadFile(file);
    ASSERT_TRUE(loaded.data.has_value());
    Engine::Scene game{runtime, "Map"};
    WPManager* wp = RoadNetworkContent::Build(*loaded.data, game);
    // Graph nodes are looked up by the instance id of their game object, as text. The name has to
    // exist among the manager's children, since the result of Find is dereferenced at once.
    auto node = [&](const char* name) {
        return wp->graph().FindNode(
            std::to_string(wp->transform()->Find(name)->gameObject()->GetInstanceID()));
    };
    ASSERT_NE(node("e"), nullptr);
    EXPECT_TRUE(node("b")->HasEdgeTo(node("e")));
    EXPECT_TRUE(node("e")->HasEdgeTo(node("b")));
    EXPECT_FALSE(node("c")->HasEdgeTo(node("b")));
    EXPECT_EQ(wp->transform()->Find("e")->position(), Vector3(8, 0, 0));
}

TEST_F(EditorTest, UndoStepsBackThroughChanges) {
    Open();
    EXPECT_FALSE(editor.Undo());
    ASSERT_TRUE(editor.MoveWaypoint(editor.FindNode("c"), {6, 6, 0}));
    ASSERT_TRUE(editor.ToggleDirection(1));  // b>c becomes two-way
    EXPECT_EQ(SavedLinks(), (Texts{"a<>b*", "b<>c", "c<>d"}));
    ASSERT_TRUE(editor.MarkSpawnRoad(2));
    EXPECT_EQ(SavedLinks(), (Texts{"a<>b", "b<>c", "c<>d*"}));
    EXPECT_TRUE(editor.FindNode("d")->isSpawn);
    EXPECT_FALSE(editor.FindNode("a")->isSpawn);
    // A command that changes nothing leaves no step to undo.
    EXPECT_FALSE(editor.MarkSpawnRoad(2));
    // The move, the direction change and the spawn mark make three steps; they are undone in the
    // opposite order below.
    EXPECT_EQ(editor.undoDepth(), 3u);

    EXPECT_TRUE(editor.Undo());
    EXPECT_EQ(SavedLinks(), (Texts{"a<>b*", "b<>c", "c<>d"}));
    EXPECT_TRUE(editor.Undo());
    EXPECT_TRUE(editor.Undo());
    EXPECT_EQ(editor.SaveText(), kNetwork);
}

TEST_F(EditorTest, EditModeLinksEachFurtherSelectedWaypoint) {
    Open();
    DebugNode* a = editor.FindNode("a");
    // With edit mode on for a, adding c and then d to the selection links a to each, while a stays
    // first selected.
    editor.SetEditMode(a, true);
    editor.Select(a);
    editor.Select(editor.FindNode("c"), true);
    editor.Select(editor.FindNode("d"), true);
    EXPECT_TRUE(a->HasLink(editor.FindNode("c")));
    EXPECT_TRUE(a->HasLink(editor.FindNode("d")));
    EXPECT_EQ(editor.FirstSelected(), a);
    ASSERT_TRUE(editor.UpdateLinks());
    EXPECT_FALSE(a->editMode);
    EXPECT_TRUE(editor.FindNode("d")->HasLink(a));
    // Three links from the file plus a-c and a-d; a mutual pair counts as one link.
    EXPECT_EQ(editor.debugLinks()->links.size(), 5u);
}

TEST_F(EditorTest, RoutePreviewAndReachabilityFollowTheSavedRoads) {
    Open();
    // From the spawn road to c: along a-b, then the one-way b>c.
    auto route = editor.RoutePreview({1, 0.2f, 0}, {4.2f, 3, 0});
    ASSERT_TRUE(route.has_value());
    ASSERT_EQ(route->size(), 3u);
    EXPECT_EQ((*route)[0], Vector3(1, 0, 0));
    EXPECT_EQ((*route)[1], Vector3(4, 0, 0));
    EXPECT_EQ((*route)[2], Vector3(4, 3, 0));
    // Back from c to b is against the one-way road: no route.
    EXPECT_FALSE(editor.RoutePreview({4, 3, 0}, {1, 0, 0}).has_value());
    EXPECT_TRUE(editor.UnreachableRoads().empty());

    // A new pair of waypoints linked only to each other is out of reach of the base.
    DebugNode* island = editor.AddWaypoint({-4, 4, 0}, "island");
    DebugNode* shore = editor.AddWaypoint({-4, 8, 0}, "shore");
    editor.LinkByHand(island, shore);
    editor.Select(island);
    editor.UpdateLinks();
    editor.SaveLinks();
    // A two-way road is listed once for each direction here.
    EXPECT_EQ(editor.UnreachableRoads(), (Texts{"island -> shore", "shore -> island"}));
}

}  // namespace
