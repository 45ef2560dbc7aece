/*
 * Checks what a vehicle looks like: its trail, parcel, body picture and animation, and that the
 * shipped templates load without a log line. The fixture holds an unbuilt scene, and each test
 * calls Build itself after changing any configuration. Trails follow the shared speed level, which
 * vehicles read when made and again when an upgrade event arrives. The last test covers the end of
 * that subscription.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/Animation/Animator.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/Log/Log.h"
#include "engine/Render/SpriteRenderer.h"
#include "engine/Render/TrailRenderer.h"
#include "engine/Resources/Resources.h"
#include "game/DI/CoreTemplates.h"
#include "game/Map/Agent/View/AgentAnimatorController.h"
#include "game/Map/Agent/View/AgentTrail.h"
#include "game/Map/Agent/View/AgentViewController.h"
#include "tests/game/AgentTestScene.h"

using Olvan::Map::Agent::AgentAnimatorController;
using Olvan::Map::Agent::AgentTrail;
using Olvan::Map::Agent::AgentViewController;

namespace {

class AgentViewTest : public ::testing::Test {
  protected:
    AgentTrail* Trail(Olvan::Map::Agent::AgentController* agent) const {
        return agent->GetComponentInChildren<AgentTrail>();
    }
    // Raises the level first and publishes second, because listeners read the shared state when
    // called and would otherwise see the old level. No price is involved.
    void BuySpeed() {
        ++world.shared->PlayerSpeedLevel;
        world.bus->Publish(Olvan::Map::MapGameEvents::PLAYER_UPGRADED, nullptr);
    }
    AgentTest::Scene world;
};

TEST_F(AgentViewTest, TrailComesOnFromTheConfiguredSpeedLevelForOldAndNewVehicles) {
    // Set before Build so that it holds from the first spawn. The speed level starts at 1, so the
    // first purchase gives 2 and leaves the trail off, and the second gives 3 and turns it on.
    world.config.agentLevelTrailActivate = 3;
    world.Build();
    auto* early = world.SpawnAtBase();
    EXPECT_FALSE(Trail(early)->Active());
    EXPECT_EQ(early->GetComponentInChildren<Engine::TrailRenderer>()->time, 0.0f);
    BuySpeed();
    EXPECT_FALSE(Trail(early)->Active());
    BuySpeed();
    EXPECT_TRUE(Trail(early)->Active());
    EXPECT_EQ(early->GetComponentInChildren<Engine::TrailRenderer>()->time, Trail(early)->lifetime());
    // Made after the purchases, this vehicle got no upgrade event and must take the level from the
    // shared state.
    EXPECT_TRUE(Trail(world.SpawnAtBase())->Active());
}

TEST_F(AgentViewTest, WithTheStartingTrailLevelEveryVehicleHasItsTrailAtOnce) {
    world.Build();  // agentLevelTrailActivate 1, speed level 1
    EXPECT_TRUE(Trail(world.SpawnAtBase())->Active());
}

TEST_F(AgentViewTest, ParcelStartsHiddenAndFollowsRequests) {
    world.Build();
    auto* agent = world.SpawnAtBase();
    auto* view = agent->GetComponentInChildren<AgentViewController>();
    ASSERT_NE(view->inventoryItem(), nullptr);
    EXPECT_FALSE(view->inventoryItem()->activeSelf());
    view->InventoryItemAvailable(true);
    EXPECT_TRUE(view->inventoryItem()->activeSelf());
    view->InventoryItemAvailable(false);
    EXPECT_FALSE(view->inventoryItem()->activeSelf());
}

TEST_F(AgentViewTest, EachVehicleDrawsItsBodyOnceFromAllButTheLastPicture) {
    world.Build();
    // Collects the pictures drawn over 60 vehicles; all three must turn up. The scene seeds the
    // random generator with a fixed value, so the draws repeat from run to run.
    std::set<int> seen;
    for (int i = 0; i < 60; ++i) {
        auto* agent = world.SpawnAtBase();
        auto* view = agent->GetComponentInChildren<AgentViewController>();
        const int index = view->bodyIndex();
        // Both bounds are ASSERTs because the index is used on the three-entry array below.
        ASSERT_GE(index, 0);
        ASSERT_LT(index, 3);  // four pictures: the switcher never draws the last
        seen.insert(index);
        auto* body = agent->transform()->Find("Body")->gameObject()->GetComponent<Engine::SpriteRenderer>();
        const char* pictures[] = {"Sprites/Agents/VanRed", "Sprites/Agents/VanBlue",
                                  "Sprites/Agents/VanYellow"};
        EXPECT_EQ(body->sprite(), Engine::Resources::LoadSprite(pictures[index]));
        world.Step();
        EXPECT_EQ(view->bodyIndex(), index);  // chosen once, when made
    }
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(AgentViewTest, AwaitThenMoveLeavesIsMovingSet) {
    world.Build();
    auto* agent = world.SpawnAtBase();
    auto* anim = agent->GetComponentInChildren<AgentAnimatorController>();
    anim->Await();
    // Called in the same frame as Await, so the later request must win. The flag changes at once,
    // but the animator's state needs frames to follow, hence the steps before its name is checked.
    anim->Move();
    EXPECT_TRUE(anim->animator()->GetBool("IsMoving"));
    world.Step(3);
    EXPECT_EQ(anim->animator()->currentStateName(), "Driving");
    anim->Await();
    world.Step(3);
    EXPECT_EQ(anim->animator()->currentStateName(), "Standing");
}

TEST(AgentTemplatesTest, ShippedTemplatesAndArtLoadWithoutComplaint) {
    // Declared before the scene so that it also catches lines logged while values load and the
    // scene is built.
    Engine::LogCapture log;
    // A plain TEST, since the fixture's scene is made without vehicle values and these must be
    // given to the constructor.
    AgentTest::Scene world(DI::CoreTemplates::LoadValues("Vehicle"));
    // Build makes the container template from these values, so they have to be in place before it.
    world.containerValues = DI::CoreTemplates::LoadValues("AgentContainerFX");
    world.Build(1);
    auto* agent = world.SpawnAtBase();
    ASSERT_NE(agent, nullptr);
    auto* body = agent->transform()->Find("Body")->gameObject()->GetComponent<Engine::SpriteRenderer>();
    ASSERT_NE(body->sprite(), nullptr);
    EXPECT_NEAR(body->drawSize().x, 2.0f, 1e-4f);  // twice a road's width: reads as a van at the default zoom
    world.Step(60);                                // the arrival container plays out
    // Build(1) asks the manager for one vehicle; the one from SpawnAtBase comes straight from the
    // factory and does not add to this list.
    EXPECT_EQ(world.agents->agents().size(), 1u);
    EXPECT_TRUE(DI::AgentInstaller::ContentTemplates().routeLine.valid());
    // Lines of any level count, and each is printed as its own failure.
    for (const auto& e : log.entries())
        ADD_FAILURE() << "unexpected log line: " << e.text;
}

TEST_F(AgentViewTest, AVehicleDestroyedBeforeAnUpgradeIsNotCalled) {
    world.Build();
    auto* agent = world.SpawnAtBase();
    Engine::Object::DestroyImmediate(agent->gameObject());
    BuySpeed();  // would reach a freed view if it had stayed subscribed
    // The destroyed vehicle was the only one, so the count must fall to zero.
    EXPECT_EQ(world.bus->SubscriptionCount(Olvan::Map::MapGameEvents::PLAYER_UPGRADED), 0u);
}

}  // namespace
