#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"

using namespace Engine;

namespace {

// Runs `onEnable` once, from its first OnEnable.
class EnableHook : public Component {
  public:
    explicit EnableHook(std::function<void()> onEnable) : _onEnable(std::move(onEnable)) {}
    void OnEnable() override {
        if (auto run = std::move(_onEnable)) {
            _onEnable = nullptr;
            run();
        }
    }

  private:
    std::function<void()> _onEnable;
};

class DestroyCounter : public Component {
  public:
    explicit DestroyCounter(int* count) : _count(count) {}
    void OnDestroy() override { ++*_count; }

  private:
    int* _count;
};

class CoreChildren : public ::testing::Test {
  protected:
    // What every reader says of `home`'s children (or the roots when it is null) must agree.
    void ExpectChildren(GameObject* home, const std::vector<GameObject*>& model, const std::string& when) {
        SCOPED_TRACE(when);
        std::vector<GameObject*> walked;
        if (home)
            for (const auto& c : home->children())
                walked.push_back(c.get());
        else
            walked = scene.GetRootGameObjects();
        ASSERT_EQ(walked, model);
        for (size_t i = 0; i < model.size(); ++i)
            ASSERT_EQ(model[i]->transform()->GetSiblingIndex(), static_cast<int>(i)) << i;
        if (!home)
            return;
        ASSERT_EQ(home->transform()->childCount(), static_cast<int>(model.size()));
        ASSERT_EQ(home->children().size(), model.size());
        for (size_t i = 0; i < model.size(); ++i) {
            ASSERT_EQ(home->transform()->GetChild(static_cast<int>(i)), model[i]->transform()) << i;
        }
        EXPECT_EQ(home->transform()->GetChild(static_cast<int>(model.size())), nullptr);
        EXPECT_EQ(home->transform()->GetChild(-1), nullptr);
        if (!model.empty()) {
            EXPECT_EQ(home->children().front().get(), model.front());
            EXPECT_EQ(home->children().back().get(), model.back());
        }
    }

    Runtime runtime;
    Scene scene{runtime, "Children"};
};

// A long list loses children from anywhere (reparented or destroyed), gains some and has some
// moved, in a fixed random order: after each step, and so across the closing up of the empty
// slots it leaves, every reader agrees with a plain vector doing the same. Also at the root.
TEST_F(CoreChildren, EveryReaderSeesTheExactOrderWhateverComesAndGoes) {
    GameObject* parent = scene.CreateGameObject("Home");
    GameObject* elsewhere = scene.CreateGameObject("Elsewhere");
    for (bool atRoot : {false, true}) {
        Transform* home = atRoot ? nullptr : parent->transform();
        std::vector<GameObject*> model = atRoot ? scene.GetRootGameObjects() : std::vector<GameObject*>{};
        // The fixture's own two roots stay put at the root.
        const size_t fixed = model.size();
        std::mt19937 rng(7);
        auto pick = [&](size_t from) {
            return from + std::uniform_int_distribution<size_t>(0, model.size() - from - 1)(rng);
        };
        int made = 0;
        auto add = [&] { model.push_back(scene.CreateGameObject("C" + std::to_string(made++), home)); };
        for (int i = 0; i < 300; ++i)
            add();
        // Every third one goes, unwatched: the gaps pass a quarter of the list on the way.
        for (size_t at = fixed; at < model.size(); at += 2) {
            Object::DestroyImmediate(model[at]);
            model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
        }
        ExpectChildren(atRoot ? nullptr : parent, model, "every third gone");
        for (int step = 0; step < 900; ++step) {
            const int what = std::uniform_int_distribution<int>(0, 9)(rng);
            if (model.size() <= fixed + 2 || what == 0) {
                add();
            } else if (what <= 5) {
                size_t at = pick(fixed);
                GameObject* go = model[at];
                model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
                if (what <= 2)
                    Object::DestroyImmediate(go);
                else
                    go->transform()->SetParent(atRoot ? elsewhere->transform() : nullptr, false);
            } else {
                size_t from = pick(fixed);
                size_t to = what == 6 ? model.size() - 1 : pick(fixed);
                GameObject* go = model[from];
                model.erase(model.begin() + static_cast<std::ptrdiff_t>(from));
                model.insert(model.begin() + static_cast<std::ptrdiff_t>(to), go);
                if (what == 6)
                    go->transform()->SetAsLastSibling();
                else
                    go->transform()->SetSiblingIndex(static_cast<int>(to));
            }
            // Every step when short; when long, seldom enough for the removals alone to close
            // the gaps up in between (a look by place closes them itself).
            if (model.size() < 20 || step % 150 == 0)
                ExpectChildren(atRoot ? nullptr : parent, model, "step " + std::to_string(step));
        }
        ExpectChildren(atRoot ? nullptr : parent, model, "at the end");
    }
}

// Switching a parent on walks its children; their OnEnable may take siblings away, add new ones
// and move themselves last. Every child there at the end is switched on, and the order is exact.
TEST_F(CoreChildren, ActivationWalkSurvivesCallbacksThatChangeTheChildren) {
    GameObject* parent = scene.CreateGameObject("Parent");
    GameObject* away = scene.CreateGameObject("Away");
    parent->SetActive(false);
    std::vector<GameObject*> kids;
    for (int i = 0; i < 8; ++i)
        kids.push_back(scene.CreateGameObject("K" + std::to_string(i), parent->transform()));
    GameObject* added = nullptr;
    // K1 goes last (the sibling after it must still be switched on), K2 destroys K0 (already
    // passed) and K5 (still ahead), K3 moves K6 away and adds a child of its own.
    kids[1]->AddComponent<EnableHook>([&] { kids[1]->transform()->SetAsLastSibling(); });
    kids[2]->AddComponent<EnableHook>([&] {
        Object::DestroyImmediate(kids[0]);
        Object::DestroyImmediate(kids[5]);
    });
    kids[3]->AddComponent<EnableHook>([&] {
        kids[6]->transform()->SetParent(away->transform(), false);
        added = scene.CreateGameObject("Added", parent->transform());
        // Places asked for inside the walk are right too.
        EXPECT_EQ(kids[4]->transform()->GetSiblingIndex(), 2);
        EXPECT_EQ(parent->transform()->GetChild(3), kids[7]->transform());
    });
    parent->SetActive(true);
    std::vector<GameObject*> expected{kids[2], kids[3], kids[4], kids[7], kids[1], added};
    ExpectChildren(parent, expected, "after the walk");
    for (GameObject* go : expected)
        EXPECT_TRUE(go->activeInHierarchy()) << go->name;
    EXPECT_TRUE(kids[6]->activeInHierarchy());
}

// A walk over children() sees each child that was there and is still there once, in order,
// when its body takes children away, moves them or adds more; the new ones are not part of it,
// and the order after it is exact.
TEST_F(CoreChildren, RangeWalkSeesEachRemainingChildOnce) {
    GameObject* parent = scene.CreateGameObject("Parent");
    std::vector<GameObject*> kids;
    for (int i = 0; i < 10; ++i)
        kids.push_back(scene.CreateGameObject("K" + std::to_string(i), parent->transform()));
    std::vector<GameObject*> seen;
    for (const auto& child : parent->children()) {
        GameObject* go = child.get();
        seen.push_back(go);
        if (go == kids[2]) {
            Object::DestroyImmediate(kids[3]);
            kids[9]->transform()->SetParent(nullptr, false);  // the last one
            go->transform()->SetAsLastSibling();
            scene.CreateGameObject("New", parent->transform());
        }
        if (go == kids[5])
            Object::DestroyImmediate(go);  // itself
        if (go == kids[8])
            go->transform()->SetSiblingIndex(1);  // the last one seen, among the gaps left
    }
    EXPECT_EQ(seen, (std::vector<GameObject*>{kids[0], kids[1], kids[2], kids[4], kids[5], kids[6], kids[7],
                                              kids[8]}));
    GameObject* made = parent->children().back().get();
    EXPECT_EQ(made->name, "New");
    ExpectChildren(parent, {kids[0], kids[8], kids[1], kids[4], kids[6], kids[7], kids[2], made}, "after");
}

// A parent with thousands of children, many already gone from the middle, goes with all of them:
// each child's OnDestroy once, and nothing of them left in the scene.
TEST_F(CoreChildren, DestroyingAParentWithManyChildrenTakesThemAll) {
    GameObject* parent = scene.CreateGameObject("Pool");
    int destroyed = 0;
    std::vector<GameObject*> kids;
    for (int i = 0; i < 3000; ++i) {
        kids.push_back(scene.CreateGameObject("K", parent->transform()));
        kids.back()->AddComponent<DestroyCounter>(&destroyed);
    }
    for (size_t i = 1; i < kids.size(); i += 3)
        Object::DestroyImmediate(kids[i]);
    EXPECT_EQ(destroyed, 1000);
    EXPECT_EQ(parent->transform()->childCount(), 2000);
    Object::DestroyImmediate(parent);
    EXPECT_EQ(destroyed, 3000);
    EXPECT_EQ(scene.AllObjects().size(), 0u);
    scene.CreateGameObject("After");
    EXPECT_EQ(scene.AllObjects().size(), 1u);
}

}  // namespace
