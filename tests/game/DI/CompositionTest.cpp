// The composition of the real game: which container binds what, how, and who receives it. The
// tables below are the wiring the rest of the game relies on; a binding that goes missing, becomes
// transient, or hands a receiver a different instance than its neighbours fails here by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/Core/GameObject.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/DI/Container.h"
#include "engine/DI/ResolveTrace.h"
#include "engine/Log/Log.h"
#include "engine/Random/Random.h"
#include "engine/Scenes/SceneManager.h"
#include "engine/Storage/KeyValueStore.h"
#include "engine/UI/EventSystem.h"
#include "game/Core/Scene/SceneTypes.h"
#include "game/Core/Score/ScoreController.h"
#include "game/DI/GameBoot.h"
#include "game/Map/Districts/DistrictAreaManager.h"
#include "game/Map/Districts/DistrictManager.h"
#include "game/Map/Districts/IDistrict.h"
#include "game/Map/Player/Config/PlayerSharedState.h"
#include "game/Map/Storages/TaskStorage.h"
#include "game/Map/UI/PlayerUpgradesType.h"

using namespace Engine;

namespace {

// "Olvan::Map::Agent::AgentsManager" -> "AgentsManager"; nested names keep their outer class
// ("Olvan::Core::SFX::PooledAudioComponent::Pool" -> "PooledAudioComponent::Pool").
std::string ShortName(const std::string& full, int parts = 1) {
    // Each pass moves cut back to the previous "::", so parts counts the trailing name components
    // to keep. With parts 2, "Olvan::Core::SFX::PooledAudioComponent::Pool" is cut first before
    // Pool, then before PooledAudioComponent. The search starts at cut - 1 so that the separator
    // just found is not found again.
    size_t cut = full.size();
    for (int i = 0; i < parts; ++i) {
        size_t at = full.rfind("::", cut == 0 ? 0 : cut - 1);
        // A name with no more qualifiers than parts asks for comes back whole: "A::B" with parts 2
        // stays "A::B", and a type outside any namespace stays as it is.
        if (at == std::string::npos || cut == 0)
            return full;
        cut = at;
    }
    return full.substr(cut + 2);
}

// The number of components to compare comes from the wanted name: "TaskFactory" has no colon and
// gives 1, "PooledAudioComponent::Pool" has two colons and gives 2. The comparison is exact on
// whole components, so "TaskFactory" does not match a type called "XTaskFactory", while the same
// short name in two namespaces matches both.
bool NameIs(const std::string& full, const std::string& wanted) {
    const int parts = static_cast<int>(std::count(wanted.begin(), wanted.end(), ':') / 2) + 1;
    return ShortName(full, parts) == wanted;
}

// Walks from the object up to its root and puts each parent's name in front, giving
// "Root/Child/Leaf", the form Tap passes to TapObject.
std::string PathOf(GameObject* go) {
    std::string path = go->name;
    for (GameObject* p = go->parentObject(); p; p = p->parentObject())
        path = p->name + "/" + path;
    return path;
}

// Boots the whole game for each test in a Runtime of its own, since gtest builds a new fixture
// object per test. Tests first load a scene, may play it for a while, and then compare the
// containers or the resolve trace with a table.
class CompositionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Seeded before the boot, so that random draws made while the game starts and plays come
        // from the same seed on each run.
        Random::InitState(11);
        trace = &runtime.Get<DI::ResolveTrace>();
        DI::BootGame(runtime);
    }

    SceneManager& scenes() { return runtime.Get<SceneManager>(); }
    // Dereferences the active container without a check, so a test calls this only after a Load
    // that it has asserted to be non-null.
    DI::Container& map() { return *scenes().activeContainer(); }

    // Runs three frames after the request and reads the active scene only then, so callers see the
    // scene after its first frames. The result can be null, hence the ASSERT_NE around the calls.
    Scene* Load(Olvan::Core::SceneTypes type) {
        scenes().LoadScene(static_cast<int>(type));
        for (int i = 0; i < 3; ++i)
            runtime.loop().Step(1.0f / 60.0f);
        return scenes().activeScene();
    }

    // Steps at 30 frames per game second, cutting off a fraction of a frame: 40 seconds are 1200
    // steps, however long they take in real time.
    void Play(float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 30); ++frame)
            runtime.loop().Step(1.0f / 30.0f);
    }

    // False when no active object has this name, in which case no tap is sent; otherwise the
    // result is what the event system reports for the tap.
    bool Tap(Scene& scene, const std::string& name) {
        GameObject* go = scene.FindActive(name);
        return go && runtime.Get<EventSystem>().TapObject(PathOf(go));
    }

    // Closes the world map and plays long enough for vehicles, orders, effects and tips to exist.
    Scene* LoadAndPlay(float seconds) {
        // ASSERT macros cannot be used in a function that returns a value, so a failed load is
        // passed on as null for the caller to assert. A failed tap on PlayButton is recorded, but
        // the play time still runs.
        Scene* scene = Load(Olvan::Core::SceneTypes::MAIN);
        if (!scene)
            return nullptr;
        EXPECT_TRUE(Tap(*scene, "PlayButton"));
        Play(seconds);
        return scene;
    }

    // Takes the manager from the first DistrictManager component in the scene. Null when there is
    // none, so callers assert before use.
    static Olvan::Map::Districts::DistrictAreaManager* FindDistricts(Scene& scene) {
        for (GameObject* go : scene.AllObjects())
            if (auto* manager = go->GetComponent<Olvan::Map::Districts::DistrictManager>())
                return manager->areaManager();
        return nullptr;
    }

    Runtime runtime;
    DI::ResolveTrace* trace = nullptr;
};

// One row of expected wiring. The type is a short name as NameIs reads it. The id is "" for a
// binding without one and must not be null, because ExpectBindings dereferences it. poolSize is 0
// for what is not a pool.
struct ExpectedBinding {
    const char* type;
    const char* id;
    // True when all requests share one object, false when each request makes a new one.
    bool single;
    const char* source;  // null: any way of making it
    int poolSize;
    bool withInterfaces;
};

// Checks one way only: each expected row must be in the container with these properties, while a
// binding that has no row passes unnoticed. A new service therefore needs a row here before its
// wiring is guarded.
void ExpectBindings(const DI::Container& container, const std::vector<ExpectedBinding>& expected,
                    const char* which) {
    const auto bound = container.Bindings();
    for (const auto& e : expected) {
        auto it = std::find_if(bound.begin(), bound.end(), [&](const DI::Container::BindingInfo& b) {
            return NameIs(b.type, e.type) && b.id == e.id;
        });
        // A missing binding is reported and skipped, since the iterator must not be dereferenced
        // below; the other rows are still checked, so one run lists all that are missing.
        if (it == bound.end()) {
            ADD_FAILURE() << which << " binds no " << e.type << (*e.id ? " with id " : "") << e.id;
            continue;
        }
        // The checks below print bare values such as true and false, so the scope adds the
        // container and the binding to each failure message.
        SCOPED_TRACE(std::string(which) + ": " + e.type + " " + e.id);
        EXPECT_EQ(it->single, e.single);
        if (e.source) {
            EXPECT_EQ(it->source, e.source);
        }
        EXPECT_EQ(it->poolSize, e.poolSize);
        EXPECT_EQ(it->withInterfaces, e.withInterfaces);
        // Depends on the source the container reports, not on the row, so it also covers rows that
        // leave the source null. TaskFactory and TaskActionFactory are the two that may come
        // without a template.
        if (it->source == "factory" || it->source == "pool") {
            // Converted to std::string because comparing two const char pointers would compare
            // addresses instead of text.
            EXPECT_TRUE(it->hasTemplate || std::string(e.type) == "TaskFactory" ||
                        std::string(e.type) == "TaskActionFactory")
                << "made from a template";
        }
    }
}

// Needs no scene: the project container is already there once SetUp has booted the game.
TEST_F(CompositionTest, ProjectContainerMakesStorageAtStartAndTicksTheSceneLoader) {
    ExpectBindings(scenes().projectContainer(),
                   {
                       {"PlayerStorage", "", true, nullptr, 0, false},
                       {"SceneLoader", "", true, nullptr, 0, true},
                       {"SpinnerFactory", "", true, "factory", 0, false},
                   },
                   "the project container");
    const auto bound = scenes().projectContainer().Bindings();
    auto storage = std::find_if(bound.begin(), bound.end(),
                                [](const auto& b) { return NameIs(b.type, "PlayerStorage"); });
    ASSERT_NE(storage, bound.end());
    EXPECT_TRUE(storage->nonLazy) << "the first-start mark is read before any scene asks";
}

// The table has to be compared after the load, because these bindings belong to the active scene's
// container. PopupFactory is the one row expected not to be single. The three RectTransform rows
// share a type and are told apart by id alone.
TEST_F(CompositionTest, MapSceneBindsEveryServiceWithItsKindAndPoolSize) {
    ASSERT_NE(Load(Olvan::Core::SceneTypes::MAIN), nullptr);
    ExpectBindings(map(),
                   {
                       {"PlayerConfig", "", true, nullptr, 0, false},
                       {"PlayerSharedState", "", true, "new", 0, false},
                       {"TaskListConfig", "", true, nullptr, 0, false},
                       {"TipsConfig", "", true, nullptr, 0, false},
                       {"ProgressMessageDictionary", "", true, nullptr, 0, false},
                       {"DistrictConfig", "", true, nullptr, 0, false},
                       {"SFXConfig", "", true, nullptr, 0, false},
                       {"RegionConfig", "", true, nullptr, 0, false},
                       {"AgentFactory", "", true, "factory", 0, false},
                       {"TaskControllerFactory", "", true, "factory", 0, false},
                       {"PathLineFactory", "", true, "factory", 0, false},
                       {"AgentContainerFXFactory", "", true, "factory", 0, false},
                       {"TaskFactory", "", true, "factory", 0, false},
                       {"TaskActionFactory", "", true, "factory", 0, false},
                       {"EventManager", "", true, "new", 0, false},
                       {"TaskStorage", "", true, "new", 0, false},
                       {"OneShotFXManager", "", true, "instance", 0, false},
                       {"PopupManager", "", true, "instance", 0, false},
                       {"SFXManager", "", true, "new", 0, true},
                       {"FloatingMessageFXPool", "", true, "pool", 2, false},
                       {"MoneySpreadFXPool", "", true, "pool", 2, false},
                       {"MoneyExplosionFXPool", "", true, "pool", 2, false},
                       {"TaskProgressFXPool", "", true, "pool", 2, false},
                       {"TipsControllerPool", "", true, "pool", 2, false},
                       {"LevelUpFXPool", "", true, "pool", 2, false},
                       {"PooledAudioComponent::Pool", "", true, "pool", 10, false},
                       {"PopupFactory", "", false, "factory", 0, false},
                       // Scene components handed out as they are.
                       {"AgentsManager", "", true, "instance", 0, false},
                       {"TaskGlobalManager", "", true, "instance", 0, false},
                       {"TaskGenerator", "", true, "instance", 0, false},
                       {"WPManager", "", true, "instance", 0, false},
                       {"ScoreController", "", true, "instance", 0, false},
                       {"TipsManager", "", true, "instance", 0, false},
                       {"PathLinesManager", "", true, "instance", 0, false},
                       {"TaskProgressFXSpawner", "", true, "instance", 0, false},
                       {"CloudTransitionAnimation", "", true, "instance", 0, false},
                       {"CloudAnimatorController", "", true, "instance", 0, false},
                       {"RectTransform", "CameraBoundaries", true, "instance", 0, false},
                       {"RectTransform", "MapFXContent", true, "instance", 0, false},
                       {"RectTransform", "BottomUIFXContent", true, "instance", 0, false},
                   },
                   "the map scene's container");

    // One popup content per popup type, each request a new object.
    const auto bound = map().Bindings();
    // Counted rather than listed as rows: these bindings share one type and differ by id, and the
    // ids are not fixed here. A binding that is single or has no id does not count.
    const auto contents = std::count_if(bound.begin(), bound.end(), [](const auto& b) {
        return NameIs(b.type, "AbstractPopupContent") && !b.id.empty() && !b.single;
    });
    EXPECT_GE(contents, 2) << "the district price popup and the question popup";

    // The audio players live under one scene root object.
    Scene* scene = scenes().activeScene();
    GameObject* audio = nullptr;
    for (GameObject* root : scene->GetRootGameObjects())
        if (root->name == "AudioPool")
            audio = root;
    ASSERT_NE(audio, nullptr) << "the audio pool's items go under a root object named AudioPool";
    // Ten is the pool size expected of PooledAudioComponent::Pool in the table above, so the two
    // numbers change together. More children are allowed.
    EXPECT_GE(audio->transform()->childCount(), 10);
}

// Every receiver gets its service, and every receiver of one service gets the same one.
struct Row {
    const char* service;
    // Must equal the recorded id exactly; "" stands for a request without an id.
    const char* id;
    std::vector<const char*> receivers;
};

// Reads the recorded requests instead of the containers, so it proves what was really handed out
// during the run. Entries are not separated by scene or time: a trace with two loads of the map
// would show two objects for one service and fail the last check.
void ExpectReceivers(const DI::ResolveTrace& trace, const std::vector<Row>& table) {
    for (const Row& row : table) {
        // Singles are shared: every receiver of a service holds the same object.
        std::set<const void*> objects;
        for (const char* receiver : row.receivers) {
            bool received = false;
            // Goes through all entries without stopping at the first match, because a class with
            // several instances can have one entry for each, and all of them must hold the same
            // object.
            for (const auto& e : trace.entries())
                if (NameIs(e.receiver, receiver) && NameIs(e.service, row.service) && e.id == row.id) {
                    received = true;
                    EXPECT_NE(e.object, nullptr)
                        << receiver << " asked for " << row.service << " and got none";
                    // A null is already reported above and is left out of the set, so it does not
                    // count as a second instance.
                    if (e.object)
                        objects.insert(e.object);
                }
            EXPECT_TRUE(received) << receiver << " never received " << row.service << " " << row.id;
        }
        // At most one rather than exactly one: an empty set means that nothing was received, which
        // has been reported by then.
        EXPECT_LE(objects.size(), 1u) << "receivers of " << row.service << " got different instances";
    }
}

TEST_F(CompositionTest, LoadingSceneReceivesTheProjectServices) {
    ASSERT_NE(Load(Olvan::Core::SceneTypes::LOADING), nullptr);
    ExpectReceivers(*trace, {
                                {"SceneLoader", "", {"LoadingSceneController"}},
                                {"PlayerStorage", "", {"LoadingSceneController"}},
                                {"SpinnerFactory", "", {"LoadingSceneView"}},
                            });
}

TEST_F(CompositionTest, EveryReceiverGetsTheSameInstanceOfItsService) {
    Scene* scene = LoadAndPlay(40.0f);
    // Without the popup, DistrictPricePopup would ask for nothing, and its entries under
    // EventManager, ScoreController and DistrictConfig would fail. The second of play after the
    // tap gives the popup time to be built.
    ASSERT_NE(scene, nullptr);
    // A purchase button opens the district popup, whose content is filled on demand.
    EXPECT_TRUE(Tap(*scene, "ButtonSECOND"));
    Play(1.0f);

    // Rows name classes that must ask for the service at some time in the run, so a receiver that
    // appears later than the play time covers fails as "never received". PopupFactory is not bound
    // as a single, so its row holds only while PopupManager gets one.
    const std::vector<Row> table = {
        {"EventManager",
         "",
         {"DistrictPricePopup", "GlobalMapWindow", "CameraZoomInputController", "WindowManager",
          "ScoreController", "MapGameController", "TipsController", "MapBottomUI", "DistrictManager",
          "AgentViewController", "AgentTaskController", "TaskGenerator", "TaskController"}},
        {"TaskStorage", "", {"MapGameController", "AgentsManager", "TaskGenerator"}},
        {"TaskListConfig", "", {"TaskGenerator", "TaskGlobalManager"}},
        {"TaskFactory", "", {"TaskGenerator"}},
        {"TaskActionFactory", "", {"TaskFactory"}},
        {"TaskControllerFactory", "", {"TaskGenerator"}},
        {"TaskGenerator", "", {"TaskGlobalManager"}},
        {"TaskGlobalManager", "", {"MapGameController"}},
        {"WPManager",
         "",
         {"DistrictAreaManager", "AgentNavigator", "AgentsManager", "TaskActionFactory",
          "TaskGlobalManager"}},
        {"PlayerConfig",
         "",
         {"MapGameController", "MapBottomUIButton", "AgentsManager", "AgentViewController",
          "TaskGlobalManager"}},
        {"PlayerSharedState",
         "",
         {"MovementController", "MapGameController", "MapBottomUIButton", "AgentsManager",
          "AgentViewController", "TaskGlobalManager"}},
        {"ScoreController",
         "",
         {"DistrictPricePopup", "MapGameController", "MapBottomUI", "DistrictButtonManager"}},
        {"OneShotFXManager", "", {"MapGameController", "AgentController"}},
        {"PopupManager", "", {"MapGameController", "DistrictButtonController"}},
        {"SFXManager", "", {"GrayButtonComponent", "ScoreController", "MapGameController"}},
        {"AgentsManager", "", {"MapGameController"}},
        {"TipsManager", "", {"MapGameController"}},
        {"AgentFactory", "", {"AgentsManager"}},
        {"AgentContainerFXFactory", "", {"AgentsManager"}},
        {"PathLineFactory", "", {"PathLinesManager"}},
        {"PathLinesManager", "", {"AgentNavigator"}},
        {"FloatingMessageFXPool", "", {"OneShotFXManager"}},
        {"LevelUpFXPool", "", {"OneShotFXManager"}},
        {"MoneyExplosionFXPool", "", {"OneShotFXManager"}},
        {"MoneySpreadFXPool", "", {"OneShotFXManager"}},
        {"TaskProgressFXPool", "", {"TaskProgressFXSpawner"}},
        {"TaskProgressFXSpawner", "", {"TaskProgressQueueController"}},
        {"TipsControllerPool", "", {"TipsManager"}},
        {"PooledAudioComponent::Pool", "", {"SFXManager"}},
        {"TipsConfig", "", {"TipsManager"}},
        {"ProgressMessageDictionary", "", {"TaskTextMessageFX"}},
        {"DistrictConfig", "", {"DistrictPricePopup", "DistrictManager"}},
        {"SFXConfig", "", {"SFXManager"}},
        {"RegionConfig", "", {"GlobalMapWindow"}},
        {"PopupFactory", "", {"PopupManager"}},
        // PopupFactory is made from the popup root template and is handed its container when it
        // is set up, so neither is asked for by name.
        {"CloudTransitionAnimation", "", {"WindowManager"}},
        {"CloudAnimatorController", "", {"CloudTransitionAnimation"}},
        {"RectTransform", "CameraBoundaries", {"CameraBoundaryController"}},
        {"RectTransform", "MapFXContent", {"OneShotFXManager"}},
        {"RectTransform", "BottomUIFXContent", {"OneShotFXManager"}},
    };
    ExpectReceivers(*trace, table);
}

// Leaving the map and coming back starts a new game session in memory: the singles of the first
// load (bus, orders, player state) are gone with everything built from them.
TEST_F(CompositionTest, ReloadingTheMapStartsFromFreshBalancesLevelsDistrictsAndOrders) {
    using Olvan::Core::Score::GoodsType;
    using Olvan::Map::UI::PlayerUpgradesType;
    Scene* first = LoadAndPlay(60.0f);
    ASSERT_NE(first, nullptr);
    // These references point into the first load's services and must not be used after the next
    // Load; what is needed later is copied or held through Ref.
    auto& score = map().Resolve<Olvan::Core::Score::ScoreController>();
    const auto& defaults = score.defaultScore();
    ASSERT_FALSE(defaults.empty());
    auto& state = map().Resolve<Olvan::Map::Player::PlayerSharedState>();
    auto& tasks = map().Resolve<Olvan::Map::Task::TaskStorage>();
    auto* districts = FindDistricts(*first);
    ASSERT_NE(districts, nullptr);
    auto openDistricts = [](Olvan::Map::Districts::DistrictAreaManager& m) {
        int open = 0;
        // An entry without a district object counts as closed.
        for (const auto& [type, district] : m.districts())
            open += district && district->IsActive() ? 1 : 0;
        return open;
    };
    const int initiallyOpen = openDistricts(*districts);

    // Change everything a session can change.
    score.AddGoods({GoodsType::STANDART_CURRENCY, 100000}, false);
    // Copied by value before SPEED is raised, so a raised level that survived the reload would
    // differ from it below.
    std::map<PlayerUpgradesType, int> levelsBefore;
    for (auto type : {PlayerUpgradesType::VEHICLE, PlayerUpgradesType::INCOME, PlayerUpgradesType::SPEED})
        levelsBefore[type] = state.GetPlayerLevel(type);
    state.AddPlayerLevel(PlayerUpgradesType::SPEED);
    // Opens just the first closed district and leaves the loop at once. If none is closed, the
    // ASSERT_GT below fails.
    for (auto& [type, district] : districts->districts())
        if (district && !district->IsActive()) {
            districts->OnAddDistrict(type);
            break;
        }
    Play(2.0f);
    // Proves that the session really has orders and one more open district; otherwise the
    // comparisons after the reload could pass with nothing to reset.
    ASSERT_GT(tasks.availableTasks().size() + tasks.activeTasks().size(), 0u) << "orders were made";
    ASSERT_GT(openDistricts(*districts), initiallyOpen);
    // Ref tests false once its object is destroyed. A raw pointer would dangle, and a new object
    // could even get the same address.
    Ref<Olvan::Core::Score::ScoreController> oldScore(&score);
    Ref<Olvan::Map::Districts::DistrictAreaManager> oldDistricts(districts);
    std::vector<Ref<GameObject>> oldObjects;
    for (GameObject* go : first->AllObjects())
        oldObjects.emplace_back(go);

    // Goes through the loading scene, so the map is left before it is loaded again.
    ASSERT_NE(Load(Olvan::Core::SceneTypes::LOADING), nullptr);
    Scene* second = Load(Olvan::Core::SceneTypes::MAIN);
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(oldScore);
    EXPECT_FALSE(oldDistricts);
    EXPECT_TRUE(std::none_of(oldObjects.begin(), oldObjects.end(), [](const auto& r) { return bool(r); }))
        << "an object of the first load is still alive";

    auto& freshScore = map().Resolve<Olvan::Core::Score::ScoreController>();
    // The expected values come from the new controller, since the old one is destroyed. PlayButton
    // has not been tapped in this load and only three frames have run, so the balances, and the
    // order lists below, must still be in their starting state.
    for (const auto& goods : freshScore.defaultScore())
        EXPECT_EQ(freshScore.GetGoods(goods.type), goods.value);
    auto& freshState = map().Resolve<Olvan::Map::Player::PlayerSharedState>();
    for (const auto& [type, level] : levelsBefore)
        EXPECT_EQ(freshState.GetPlayerLevel(type), level);
    auto& freshTasks = map().Resolve<Olvan::Map::Task::TaskStorage>();
    EXPECT_EQ(freshTasks.availableTasks().size() + freshTasks.activeTasks().size(), 0u);
    auto* freshDistricts = FindDistricts(*second);
    ASSERT_NE(freshDistricts, nullptr);
    EXPECT_EQ(openDistricts(*freshDistricts), initiallyOpen);
}

}  // namespace
