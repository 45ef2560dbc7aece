/*
 * Checks how animator graphs are read from JSON: a graph in the content folder drives an Animator,
 * a broken one is reported with its file and field, and a template's own graph is preferred to the
 * shared one. These cases write their files into a temporary content root. The last case instead
 * reads the layouts and graphs the game ships and expects no errors or warnings from them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Animation/Animator.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Log/Log.h"
#include "engine/Resources/Resources.h"
#include "game/Scenes/AnimatorGraphs.h"
#include "game/Scenes/Layout.h"
#include "game/Scenes/TemplateValues.h"
#include "tests/game/Scenes/ContentRootFixture.h"

using namespace Engine;

namespace {

// Grows from 1 to 2 over a second once "Go" is set.
constexpr const char* kGrow = R"({
  "name": "Grow",
  "parameters": [{"name": "Go", "type": "trigger"}],
  "states": [
    {"name": "Rest", "clip": {"length": 0.1, "curves": [{"property": "scale", "keys": [[0, 1]]}]}},
    {"name": "Grow", "clip": {"length": 1.0, "curves": [{"property": "scale", "keys": [[0, 1], [1, 2]]}]}}],
  "defaultState": "Rest",
  "transitions": [{"from": "Any", "to": "Grow", "conditions": [{"parameter": "Go"}]}]
})";

// The runtime and scene are built with the fixture object, before SetUp switches the content root,
// and are destroyed after TearDown has put the old root back.
class AnimatorGraphs : public SceneTests::ContentRootFixture {
  protected:
    // Each frame lasts 0.1 s, so Step(6) plays 0.6 s.
    void Step(int frames) {
        for (int i = 0; i < frames; ++i)
            runtime.loop().Step(0.1f);
    }
    Engine::Runtime runtime;
    Engine::Scene scene{runtime, "Test"};
};

// A designer's graph in content is what the animator plays: edited, it plays the edit.
TEST_F(AnimatorGraphs, AGraphFromContentDrivesTheAnimator) {
    Put("Animators/Grow.json", kGrow);
    auto graph = Scenes::AnimatorGraphs::Load("Grow");
    ASSERT_NE(graph, nullptr);
    GameObject* go = scene.CreateGameObject("Thing");
    auto* animator = go->AddComponent<Animator>(graph);
    // Without the trigger the only transition cannot fire, so the default state must still be
    // playing after 0.2 s.
    Step(2);
    EXPECT_EQ(animator->currentStateName(), "Rest");
    animator->SetTrigger(Animator::StringToHash("Go"));
    Step(6);
    EXPECT_EQ(animator->currentStateName(), "Grow");
    // After 0.6 s of a one-second curve from 1 to 2 the scale should be near 1.6. The wide bounds
    // leave room for the frame in which the transition starts, yet still show that the clip is
    // part-way through.
    EXPECT_GT(go->transform()->localScale().x, 1.3f);
    EXPECT_LT(go->transform()->localScale().x, 2.0f);
}

TEST_F(AnimatorGraphs, ABrokenGraphIsReportedWithItsFileAndField) {
    // Each case breaks one thing in an otherwise valid graph, so exactly one error is expected.
    // Index 1 in the path is the Grow state, as positions count from 0.
    nlohmann::json badLength = nlohmann::json::parse(kGrow);
    badLength["states"][1]["clip"]["length"] = -1;
    nlohmann::json badTarget = nlohmann::json::parse(kGrow);
    badTarget["transitions"][0]["to"] = "Shrink";
    struct Case {
        std::string text;
        std::string error;
    } cases[] = {
        {badLength.dump(), "Animators/Grow.json: states[1].clip.length: expected seconds from 0 up"},
        {badTarget.dump(), "Animators/Grow.json: transitions[0].to: no state 'Shrink'"},
        {"[1, 2]", "Animators/Grow.json: (root): expected an object"},
        {"{\"states\": ", "Animators/Grow.json: not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The same file is rewritten on each pass, so Load must read the new text and not return
        // an earlier result. The capture starts after the write and sees only this load.
        Put("Animators/Grow.json", c.text);
        LogCapture log;
        EXPECT_EQ(Scenes::AnimatorGraphs::Load("Grow"), nullptr);
        EXPECT_EQ(log.Lines(LogLevel::Error), std::vector<std::string>{c.error});
    }
}

// A template may carry a graph of its own (a variant a designer tries on one template); a broken
// one is reported under the template's file and the shared graph plays instead.
TEST_F(AnimatorGraphs, ATemplatesOwnGraphComesFirstAndABrokenOneFallsBackToTheFile) {
    Put("Animators/Grow.json", kGrow);
    nlohmann::json own = {{"animator", nlohmann::json::parse(kGrow)}};
    // The two graphs differ only in name, so the name tells which one was returned.
    own["animator"]["name"] = "OwnGrow";
    EXPECT_EQ(Scenes::AnimatorGraphs::ForTemplate(Scenes::TemplateValues(own, "Templates/T.json"), "animator",
                                                  "Grow")
                  ->name,
              "OwnGrow");

    // No state is called Nowhere, so the template's graph is refused and the valid Grow file
    // written above takes its place.
    own["animator"]["defaultState"] = "Nowhere";
    LogCapture log;
    auto graph = Scenes::AnimatorGraphs::ForTemplate(Scenes::TemplateValues(own, "Templates/T.json"),
                                                     "animator", "Grow");
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->name, "Grow");
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    // rfind with position 0 matches only at the start, so this tests the file and field prefix and
    // leaves the rest of the message free.
    EXPECT_EQ(log.Lines(LogLevel::Error).front().rfind("Templates/T.json: animator.defaultState: ", 0), 0u)
        << log.Lines(LogLevel::Error).front();
}

}  // namespace

namespace {

// Every layout and graph the game ships reads without a single problem line: a typo a designer
// leaves in one shows here before it shows on a phone.
TEST(ShippedSceneContent, EveryLayoutAndGraphReadsCleanly) {
    namespace fs = std::filesystem;
    // No fixture is used here, so this reads whatever root is set. It depends on
    // ContentRootFixture putting the earlier root back after each of its tests.
    const fs::path content = Engine::Resources::contentRoot();
    size_t layouts = 0, graphs = 0;
    // One capture spans both loops, so the checks at the end cover each file loaded.
    LogCapture log;
    for (const auto& entry : fs::directory_iterator(content / "Layouts")) {
        if (entry.path().extension() != ".json")
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        const Scenes::Layout layout = Scenes::Layout::Load(entry.path().stem().string());
        // Load returns a layout by value and has no null to signal failure, so an empty element
        // list is checked instead.
        EXPECT_FALSE(layout.elements().empty());
        ++layouts;
    }
    for (const auto& entry : fs::directory_iterator(content / "Animators")) {
        if (entry.path().extension() != ".json")
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        EXPECT_NE(Scenes::AnimatorGraphs::Load(entry.path().stem().string()), nullptr);
        ++graphs;
    }
    // Lower bounds keep the test from passing on empty folders, where the loops would check
    // nothing, and still allow files to be added.
    EXPECT_GE(layouts, 10u);
    EXPECT_GE(graphs, 11u);
    // Comparing with an empty list, not a count of 0, prints the offending lines on failure.
    EXPECT_EQ(log.Lines(LogLevel::Error), std::vector<std::string>{});
    EXPECT_EQ(log.Lines(LogLevel::Warning), std::vector<std::string>{});
}

}  // namespace
