#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Core/GameObject.h"
#include "engine/Core/Object.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"

using namespace Engine;

namespace {

// The frame loop visits only the components whose class has an Update or LateUpdate; these
// are the shapes of class that must still be visited, in creation order.
std::vector<std::string>* gPhaseCalls = nullptr;
void NotePhase(const std::string& what) {
    if (gPhaseCalls)
        gPhaseCalls->push_back(what);
}

class Quiet : public Component {
  public:
    void Start() override { NotePhase("Quiet.Start"); }
};
class Mover : public Component {
  public:
    void Update() override { NotePhase("Mover.Update"); }
};
// Inherits its Update from a base between it and Component.
class LateMover : public Mover {
  public:
    void LateUpdate() override { NotePhase("LateMover.LateUpdate"); }
};
// Overrides privately: the frame loop still reaches it through the base.
class Secretive : public Component {
  private:
    void Update() override { NotePhase("Secretive.Update"); }
};
// Makes another component in its Start, which starts in the same pass, and destroys a
// neighbour at once in its Update.
class Maker : public Component {
  public:
    GameObject* victim = nullptr;
    void Start() override {
        NotePhase("Maker.Start");
        gameObject()->AddComponent<Quiet>();
    }
    void Update() override {
        NotePhase("Maker.Update");
        if (victim) {
            Object::DestroyImmediate(victim);
            victim = nullptr;
        }
    }
};

// An Update with nothing to show.
class SilentUpdater : public Component {
  public:
    void Update() override {}
};
// Sleeps its Update on request; a named Update so the order shows.
class NappingUpdater : public Component {
  public:
    void Nap(bool asleep) { SetUpdateAsleep(asleep); }
    void Update() override { NotePhase("Napper.Update"); }
};

TEST(FramePhaseLists, EveryClassWithUpdatesIsVisitedInCreationOrder) {
    std::vector<std::string> calls;
    gPhaseCalls = &calls;
    {
        Runtime runtime;
        Scene scene(runtime, "Test");
        GameObject* a = scene.CreateGameObject("A");
        a->AddComponent<Quiet>();
        a->AddComponent<LateMover>();
        Maker* maker = a->AddComponent<Maker>();
        GameObject* b = scene.CreateGameObject("B");
        b->AddComponent<Secretive>();
        b->AddComponent<Mover>();
        maker->victim = b;

        runtime.loop().Step(0.1f);
        EXPECT_EQ(calls, (std::vector<std::string>{"Quiet.Start", "Maker.Start", "Quiet.Start",
                                                   "Mover.Update", "Maker.Update", "LateMover.LateUpdate"}))
            << "B went during Maker's Update, before its own turn";
        calls.clear();
        runtime.loop().Step(0.1f);
        EXPECT_EQ(calls, (std::vector<std::string>{"Mover.Update", "Maker.Update", "LateMover.LateUpdate"}));

        calls.clear();
        GameObject* c = scene.CreateGameObject("C");
        c->AddComponent<Secretive>();
        c->SetActive(false);
        runtime.loop().Step(0.1f);
        EXPECT_EQ(calls, (std::vector<std::string>{"Mover.Update", "Maker.Update", "LateMover.LateUpdate"}));
        calls.clear();
        c->SetActive(true);
        runtime.loop().Step(0.1f);
        EXPECT_EQ(calls, (std::vector<std::string>{"Mover.Update", "Maker.Update", "Secretive.Update",
                                                   "LateMover.LateUpdate"}));
    }
    gPhaseCalls = nullptr;
}

// A sleeping Update is passed over until its component wakes it, also across the lists'
// compaction after many components went; awake again, it comes in its creation place.
TEST(FramePhaseLists, ASleepingUpdateIsSkippedUntilWokenAndKeepsItsPlace) {
    std::vector<std::string> calls;
    gPhaseCalls = &calls;
    {
        Runtime runtime;
        Scene scene(runtime, "Test");
        std::vector<GameObject*> crowd;
        for (int i = 0; i < 8; ++i)
            crowd.push_back(scene.CreateGameObject("Crowd"));
        for (GameObject* go : crowd)
            go->AddComponent<SilentUpdater>();
        NappingUpdater* sleeper = scene.CreateGameObject("S")->AddComponent<NappingUpdater>();
        scene.CreateGameObject("M")->AddComponent<Mover>();
        runtime.loop().Step(0.1f);

        sleeper->Nap(true);
        calls.clear();
        runtime.loop().Step(0.1f);
        EXPECT_EQ(calls, (std::vector<std::string>{"Mover.Update"}));

        for (GameObject* go : crowd)
            Object::Destroy(go);  // enough holes for the lists to be closed up
        runtime.loop().Step(0.1f);
        calls.clear();
        runtime.loop().Step(0.1f);
        EXPECT_EQ(calls, (std::vector<std::string>{"Mover.Update"})) << "still asleep after the compaction";

        sleeper->Nap(false);
        calls.clear();
        runtime.loop().Step(0.1f);
        EXPECT_EQ(calls, (std::vector<std::string>{"Napper.Update", "Mover.Update"}));
    }
    gPhaseCalls = nullptr;
}

}  // namespace
