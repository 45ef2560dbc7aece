#include "engine/Scenes/SceneManager.h"

#include <algorithm>
#include <exception>

#include "engine/Core/Scene.h"
#include "engine/DI/Container.h"
#include "engine/Log/Log.h"

namespace Engine {

namespace {
// The background load's progress after each frame of work; the last step is "built, waiting
// for activation".
constexpr float kStageProgress[] = {0.3f, 0.6f, AsyncOperation::kReadyProgress};
constexpr int kStages = static_cast<int>(sizeof(kStageProgress) / sizeof(kStageProgress[0]));

// Keeps the layout flag as it was, even when a builder throws.
struct LayoutIds {
    bool previous = Object::BuildingLayout();
    LayoutIds() { Object::SetBuildingLayout(true); }
    ~LayoutIds() { Object::SetBuildingLayout(previous); }
};
}  // namespace

SceneManager::SceneManager(Runtime& runtime) : _runtime(runtime) {
    _project = std::make_unique<DI::Container>(nullptr, &runtime);
    _persistent = std::make_unique<Scene>(runtime, "DontDestroyOnLoad", -1);
    _persistent->SetContainer(_project.get());
    _project->SetScene(_persistent.get());
    _hook = runtime.loop().AddHook(FramePhase::EndOfFrame, [this] { OnEndOfFrame(); });
}

SceneManager::~SceneManager() {
    _runtime.loop().RemoveHook(_hook);
    // Every scene's objects go before the containers: OnDestroy may still use a service.
    for (auto& p : _pending)
        p.scene.reset();
    _active.reset();
    _persistent.reset();
    _pending.clear();
    _activeContainer.reset();
    _project.reset();
}

void SceneManager::RegisterScene(int buildIndex, std::string name, Builder builder, Installer installer) {
    _registered[buildIndex] = Entry{std::move(name), std::move(builder), std::move(installer)};
}

bool SceneManager::HasScene(int buildIndex) const {
    return _registered.count(buildIndex) > 0;
}

int SceneManager::sceneCount() const {
    int count = _active ? 1 : 0;
    for (const auto& p : _pending)
        if (p.scene && !p.cancelled)
            ++count;
    return count;
}

void SceneManager::LoadScene(int buildIndex) {
    if (!HasScene(buildIndex)) {
        Log::Error("SceneManager: no scene has build index " + std::to_string(buildIndex));
        return;
    }
    // A direct load wins over background ones still waiting; they are dropped at the end of the
    // frame, never in the middle of someone's callback.
    for (auto& p : _pending)
        p.cancelled = true;
    Pending next;
    next.op = std::make_shared<AsyncOperation>();
    next.op->_buildIndex = buildIndex;
    next.immediate = true;
    _pending.push_back(std::move(next));
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    if (!HasScene(buildIndex)) {
        Log::Error("SceneManager: no scene has build index " + std::to_string(buildIndex));
        return nullptr;
    }
    Pending next;
    next.op = std::make_shared<AsyncOperation>();
    next.op->_buildIndex = buildIndex;
    _pending.push_back(std::move(next));
    return _pending.back().op;
}

void SceneManager::OnEndOfFrame() {
    while (!_pending.empty() && _pending.front().cancelled) {
        Abandon(_pending.front());
        _pending.pop_front();
    }
    if (_pending.empty())
        return;
    // Only the first load advances; the others wait their turn. References into a deque stay
    // valid while callbacks queue more loads.
    Pending& p = _pending.front();
    AsyncOperation& op = *p.op;
    if (p.immediate) {
        if (Build(p))
            Activate(p);
        _pending.pop_front();
        return;
    }
    if (p.stage == 0) {
        if (!Build(p)) {
            _pending.pop_front();
            return;
        }
    }
    if (p.stage < kStages)
        op._progress = kStageProgress[p.stage++];
    if (p.stage >= kStages && op._allowActivation && !p.cancelled) {
        Activate(p);
        _pending.pop_front();
    }
}

bool SceneManager::Build(Pending& p) {
    const int index = p.op->_buildIndex;
    const Entry& entry = _registered.at(index);
    p.scene = std::make_unique<Scene>(_runtime, entry.name, index);
    // Asleep until activation: no Awake, Start or Update while the old scene still runs.
    p.scene->HoldWake();
    p.container = std::make_unique<DI::Container>(_project.get(), &_runtime);
    p.container->SetScene(p.scene.get());
    p.scene->SetContainer(p.container.get());
    try {
        {
            LayoutIds layout;
            if (entry.builder)
                entry.builder(*p.scene);
        }
        if (entry.installer)
            entry.installer(*p.container, *p.scene);
        // Filled now, while the old scene is still on screen, so a missing service leaves the
        // player where they were instead of in half a scene.
        p.container->InjectScene(*p.scene);
    } catch (const std::exception& e) {
        Log::Error("SceneManager: scene '" + entry.name + "' (build index " + std::to_string(index) +
                   ") failed to load: " + e.what());
        Abandon(p);
        return false;
    }
    return true;
}

void SceneManager::Activate(Pending& p) {
    // The old scene's objects go while its services still exist, then its container.
    if (_active)
        _active->Clear();
    _active.reset();
    _activeContainer.reset();
    _active = std::move(p.scene);
    _activeContainer = std::move(p.container);
    p.op->_progress = 1.0f;
    p.op->_done = true;
    Scene& scene = *_active;
    try {
        _project->Start();  // only what was bound since it last started
        _activeContainer->Start();
    } catch (const std::exception& e) {
        Log::Error("SceneManager: scene '" + scene.name() + "' failed to start its services: " + e.what());
    }
    scene.ReleaseWake();
}

void SceneManager::Abandon(Pending& p) {
    if (p.op)
        p.op->_failed = true;
    p.scene.reset();
    p.container.reset();
}

}  // namespace Engine
