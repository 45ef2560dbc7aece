/*
 * Starts a recorded session's game and turns the map scene's bus events into log lines, a digest
 * and optional kept text. StartRecordedGame seeds the random numbers, binds the saved data, boots
 * the game, registers the watched map scene and loads scene 0, in that order. Each event published
 * on the watched bus then reaches OnEvent, while an end-of-frame hook attaches the probe that
 * amounts are read through once the map scene is active. SavedDataOf and BindSavedData carry the
 * saved data out of a store and back into one.
 */
#include "app/sim/SessionGame.h"

#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Core/Time.h"
#include "engine/DI/Container.h"
#include "engine/Random/Random.h"
#include "engine/Replay/SessionReader.h"
#include "engine/Scenes/SceneManager.h"
#include "engine/Storage/MemoryKeyValueStore.h"
#include "game/Core/Events/EventManager.h"
#include "game/Core/Scene/SceneTypes.h"
#include "game/DI/GameBoot.h"
#include "game/DI/MapScene.h"
#include "game/Scenes/MapScene.h"

namespace Sim {

bool SessionEvents::Open(const std::string& path) {
    return _file.Open(path);
}

// The scene installer and the frame hook both keep this object's address, so it must live as long
// as the runtime can call them.
void SessionEvents::Watch(Engine::Runtime& runtime) {
    auto& scenes = runtime.Get<Engine::SceneManager>();
    // The same map scene, with its bus watched from the moment it exists.
    scenes.RegisterScene(static_cast<int>(Olvan::Core::SceneTypes::MAIN), "Map", Scenes::BuildMapScene,
                         [this](DI::Container& container, Engine::Scene& scene) {
                             // A new city: nothing of an earlier one is read again.
                             _reader = EventReader();
                             _map = MapProbe();
                             // Cleared so that AttachWhenUp attaches again even when the new scene
                             // gets the address of the old one.
                             _attached = nullptr;
                             DI::InstallMapScene(container, scene);
                             if (auto* bus = container.TryResolve<Olvan::Core::Events::EventManager>())
                                 bus->SetPublishObserver(
                                     [this](std::string_view name, const Olvan::Core::Events::EventArgs* args,
                                            Engine::Object* sender) { OnEvent(name, args, sender); });
                         });
    // As the simulator does once its city is up: after the frame it became the scene shown.
    runtime.loop().AddHook(Engine::FramePhase::EndOfFrame, [this, &runtime] { AttachWhenUp(runtime); });
}

void SessionEvents::AttachWhenUp(Engine::Runtime& runtime) {
    auto& scenes = runtime.Get<Engine::SceneManager>();
    Engine::Scene* active = scenes.activeScene();
    // The hook runs at the end of every frame, so this leaves early while no scene or another
    // scene is shown, and once the current map is attached.
    if (!active || active == _attached ||
        active->buildIndex() != static_cast<int>(Olvan::Core::SceneTypes::MAIN))
        return;
    // With no container yet, `_attached` stays as it was and the next frame tries again.
    if (DI::Container* container = scenes.activeContainer()) {
        _map.Attach(*container, *active);
        _reader.Attach(&_map);
        _attached = active;
    }
}

void SessionEvents::OnEvent(std::string_view name, const Olvan::Core::Events::EventArgs* args,
                            Engine::Object* sender) {
    const int64_t frame = Engine::Time::frameCount();
    ++_count;
    // Read once and given to both logs, so the digest's line and the file's line rest on the same
    // facts.
    const EventFacts facts = _reader.Read(name, args, sender);
    // The very line the log file gets, so the digest and the kept text follow its format.
    const std::string& line = _describer.Line(frame, name, args, facts);
    _digest.Add(line);
    // A line is kept whole or not at all: with a limit of 100 and 90 bytes held, a line of 20 is
    // left out. The default limit of 0 keeps no text.
    if (_text.size() + line.size() <= _textLimit)
        _text += line;
    _file.Write(frame, name, args, facts);
    if (_observer)
        _observer(frame, name, args);
}

std::vector<Engine::Replay::StoreEntry> SavedDataOf(Engine::Runtime& runtime) {
    std::vector<Engine::Replay::StoreEntry> entries;
    auto& container = runtime.Get<Engine::SceneManager>().projectContainer();
    // Entries are read from an in-memory store alone; another kind of store, or none, gives an
    // empty list.
    auto* store = dynamic_cast<Engine::MemoryKeyValueStore*>(container.TryResolve<Engine::KeyValueStore>());
    if (!store)
        return entries;
    for (const auto& entry : store->values())
        std::visit([&](const auto& v) { entries.push_back({entry.first, v}); }, entry.second);
    return entries;
}

void BindSavedData(Engine::Runtime& runtime, Engine::MemoryKeyValueStore& store,
                   const std::vector<Engine::Replay::StoreEntry>& entries) {
    for (const auto& e : entries) {
        // The held type picks the setter. The last branch expects a string, and std::get throws on
        // anything else.
        if (const auto* i = std::get_if<int32_t>(&e.value))
            store.SetInt(e.key, *i);
        else if (const auto* f = std::get_if<float>(&e.value))
            store.SetFloat(e.key, *f);
        else
            store.SetString(e.key, std::get<std::string>(e.value));
    }
    runtime.Get<Engine::SceneManager>().projectContainer().Bind<Engine::KeyValueStore>().FromInstance(&store);
}

void StartRecordedGame(Engine::Runtime& runtime, const Engine::Replay::SessionHeader& header,
                       Engine::MemoryKeyValueStore& store, SessionEvents& events) {
    // Seeded before the boot, so that a number drawn while the game starts already comes from the
    // recorded seed.
    Engine::Random::InitState(header.seed);
    BindSavedData(runtime, store, header.store);
    DI::BootGame(runtime);
    events.Watch(runtime);
    auto& scenes = runtime.Get<Engine::SceneManager>();
    if (scenes.HasScene(0))
        scenes.LoadScene(0);
}

}  // namespace Sim
