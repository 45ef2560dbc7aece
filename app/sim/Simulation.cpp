#include "app/sim/Simulation.h"

#include <cmath>
#include <vector>

#include "engine/Core/Component.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Core/Transform.h"
#include "engine/DI/Container.h"
#include "engine/Log/Log.h"
#include "engine/Random/Random.h"
#include "engine/Render/Camera.h"
#include "engine/Render/Collider2D.h"
#include "engine/Render/Screen.h"
#include "engine/Scenes/SceneManager.h"
#include "engine/Storage/MemoryKeyValueStore.h"
#include "engine/UI/EventSystem.h"
#include "engine/UI/IPointerClickHandler.h"
#include "engine/UI/IPointerDownHandler.h"
#include "engine/UI/IPointerUpHandler.h"
#include "engine/UI/PointerEventData.h"
#include "engine/UI/RectTransform.h"
#include "game/Core/Events/EventManager.h"
#include "game/Core/Scene/SceneTypes.h"
#include "game/DI/GameBoot.h"
#include "game/DI/MapScene.h"

namespace Sim {

namespace {

constexpr int kMapScene = static_cast<int>(Olvan::Core::SceneTypes::MAIN);
// The loading scene waits five seconds and then plays its exit; the world map's play button
// appears a moment after the map. Far more than either needs, so a stuck start is reported.
constexpr double kMaxLoadingSeconds = 30.0;
constexpr double kMaxPlayButtonSeconds = 10.0;

// Handlers may destroy components or the object, so each one is looked up afresh by index.
template <class Handler, class Call>
void Deliver(Engine::GameObject* go, Call&& call) {
    Engine::Ref<Engine::GameObject> alive(go);
    for (size_t i = 0; alive && i < go->components().size(); ++i) {
        Engine::Component* c = go->components()[i].get();
        if (c->IsDestroyed() || !c->isActiveAndEnabled())
            continue;
        if (auto* h = dynamic_cast<Handler*>(c))
            call(*h);
    }
}

}  // namespace

bool Simulation::TakesTaps(const Engine::GameObject* go) {
    for (const auto& c : go->components())
        if (!c->IsDestroyed() && dynamic_cast<Engine::IPointerClickHandler*>(c.get()))
            return true;
    return false;
}

struct Simulation::Impl {
    Engine::MemoryKeyValueStore store;
    EventObserver observer;
    // The map frame an event belongs to: the one being stepped, or 0 while the scene starts.
    int64_t eventFrame = 0;
};

Simulation::Simulation(Options options)
    : _options(options), _runtime(std::make_unique<Engine::Runtime>()), _impl(std::make_unique<Impl>()) {}

Simulation::~Simulation() {
    // The scene's objects may reach the store and the observer while they go.
    _runtime.reset();
}

void Simulation::SetEventObserver(EventObserver observer) {
    _impl->observer = std::move(observer);
}

bool Simulation::Start() {
    if (_started)
        return true;
    if (!(static_cast<float>(_options.frameStep) > 0.0f) || !std::isfinite(_options.frameStep)) {
        _error = "the frame step must be a positive number of seconds";
        return false;
    }
    // Error lines while booting mean broken content; everything still reaches the sink the
    // caller chose.
    std::vector<std::string> bootErrors;
    Engine::Log::Sink previous;
    previous = Engine::Log::SetSink([&bootErrors, &previous](Engine::LogLevel level, std::string_view text) {
        if (level == Engine::LogLevel::Error)
            bootErrors.emplace_back(text);
        if (previous)
            previous(level, text);
    });
    struct RestoreSink {
        Engine::Log::Sink& previous;
        ~RestoreSink() { Engine::Log::SetSink(std::move(previous)); }
    } restore{previous};
    Engine::Random::InitState(_options.seed);
    // Nobody looks at these frames.
    _runtime->SetPresenting(false);
    // The phone's portrait screen, so taps at screen points land where a finger would.
    Engine::Screen::SetSize(1080, 1920);

    auto& scenes = _runtime->Get<Engine::SceneManager>();
    _impl->store.SetInt("FirstLogin", 1);
    scenes.projectContainer().Bind<Engine::KeyValueStore>().FromInstance(&_impl->store);
    DI::BootGame(*_runtime);
    if (!scenes.HasScene(0) || !scenes.HasScene(kMapScene)) {
        _error = "the game registered no loading or map scene";
        return false;
    }
    // The same map scene, with the bus watched from the moment it exists.
    Impl* impl = _impl.get();
    scenes.RegisterScene(
        kMapScene, "Map", DI::BuildMapScene, [impl](DI::Container& container, Engine::Scene& scene) {
            DI::InstallMapScene(container, scene);
            if (!impl->observer)
                return;
            if (auto* bus = container.TryResolve<Olvan::Core::Events::EventManager>())
                bus->SetPublishObserver(
                    [impl](std::string_view name, const Olvan::Core::Events::EventArgs* args,
                           Engine::Object* sender) { impl->observer(impl->eventFrame, name, args, sender); });
        });
    scenes.LoadScene(0);

    const auto step = static_cast<float>(_options.frameStep);
    auto reportErrors = [&]() {
        const auto& errors = bootErrors;
        if (errors.empty())
            return false;
        _error = "the content did not load cleanly: " + errors.front();
        if (errors.size() > 1)
            _error += " (and " + std::to_string(errors.size() - 1) + " more errors)";
        return true;
    };

    // Loading also takes a few frames, however long they are.
    auto tooLong = [](double waited, double limit, int frames) { return waited > limit && frames > 600; };
    double waited = 0.0;
    int frames = 0;
    for (; !(scenes.activeScene() && scenes.activeScene()->buildIndex() == kMapScene); ++frames) {
        if (reportErrors())
            return false;
        if (tooLong(waited, kMaxLoadingSeconds, frames)) {
            _error = "the loading scene never moved on to the map";
            return false;
        }
        _runtime->loop().Step(step);
        waited += step;
    }

    Engine::GameObject* play = nullptr;
    for (waited = 0.0, frames = 0; !(play = FindActive("PlayButton")); waited += step, ++frames) {
        if (reportErrors())
            return false;
        if (tooLong(waited, kMaxPlayButtonSeconds, frames)) {
            _error = "the world map's play button never appeared";
            return false;
        }
        _runtime->loop().Step(step);
    }
    if (reportErrors())
        return false;
    if (!Tap(play)) {
        _error = "the world map's play button takes no taps";
        return false;
    }
    _started = true;
    return true;
}

void Simulation::Step() {
    if (!_started)
        return;
    _impl->eventFrame = ++_frames;
    _runtime->loop().Step(static_cast<float>(_options.frameStep));
}

void Simulation::RunFor(double gameSeconds, const std::function<bool()>& afterFrame) {
    if (!_started || !(gameSeconds > 0.0))
        return;
    // Rounded to whole frames, so "ten minutes" is the same number of frames on every run.
    const auto count = static_cast<int64_t>(std::llround(gameSeconds / _options.frameStep));
    for (int64_t i = 0; i < count; ++i) {
        Step();
        if (afterFrame && !afterFrame())
            return;
    }
}

double Simulation::gameSeconds() const {
    return std::round(static_cast<double>(_frames) * _options.frameStep * 1e6) / 1e6;
}

Engine::Scene* Simulation::scene() const {
    if (!_runtime)
        return nullptr;
    Engine::Scene* s = _runtime->Get<Engine::SceneManager>().activeScene();
    return s && s->buildIndex() == kMapScene ? s : nullptr;
}

DI::Container* Simulation::container() const {
    return scene() ? _runtime->Get<Engine::SceneManager>().activeContainer() : nullptr;
}

Olvan::Core::Events::EventManager* Simulation::events() const {
    DI::Container* c = container();
    return c ? c->TryResolve<Olvan::Core::Events::EventManager>() : nullptr;
}

Engine::GameObject* Simulation::FindActive(std::string_view name) const {
    Engine::Scene* s = scene();
    return s ? s->FindActive(name) : nullptr;
}

bool Simulation::Tap(Engine::GameObject* target) {
    if (!target || !target->activeInHierarchy() || !TakesTaps(target))
        return false;
    auto& events = _runtime->Get<Engine::EventSystem>();

    // Where a finger would go: the element's middle, or the object's place under the camera.
    Engine::Vector2 point;
    bool placed = false;
    if (auto* rect = dynamic_cast<Engine::RectTransform*>(target->transform())) {
        point = rect->GetScreenRect().center();
        placed = true;
    } else if (Engine::Camera* cam = Engine::Camera::main()) {
        const Engine::Vector3 p = cam->WorldToScreenPoint(target->transform()->position());
        point = {p.x, p.y};
        placed = true;
    }
    if (placed && point.x >= 0.0f && point.y >= 0.0f && point.x < Engine::Screen::width() &&
        point.y < Engine::Screen::height()) {
        Engine::GameObject* hit = events.RaycastUI(point);
        if (!hit)
            if (Engine::Collider2D* world = events.RaycastWorld(point))
                hit = world->gameObject();
        if (hit == target)
            return events.Tap(point);
    }

    // Off the screen or under something else: a player would scroll to it; its handlers run
    // as for a real tap.
    Engine::PointerEventData data{};
    data.fingerId = -1;
    data.target = target;
    if (placed)
        data.position = data.pressPosition = point;
    data.worldPosition = target->transform()->position();
    Engine::Ref<Engine::GameObject> alive(target);
    Deliver<Engine::IPointerDownHandler>(target,
                                         [&](Engine::IPointerDownHandler& h) { h.OnPointerDown(data); });
    if (alive)
        Deliver<Engine::IPointerUpHandler>(target,
                                           [&](Engine::IPointerUpHandler& h) { h.OnPointerUp(data); });
    if (alive)
        Deliver<Engine::IPointerClickHandler>(
            target, [&](Engine::IPointerClickHandler& h) { h.OnPointerClick(data); });
    return true;
}

}  // namespace Sim
