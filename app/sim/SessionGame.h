#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/sim/EventFacts.h"
#include "app/sim/EventLog.h"
#include "app/sim/MapProbe.h"
#include "engine/Replay/Digest.h"
#include "engine/Replay/SessionFormat.h"

namespace Engine {
class MemoryKeyValueStore;
class Object;
class Runtime;
class Scene;
}  // namespace Engine

namespace Sim {

// What a recorded game and its replay share, so both write the same event log and start the
// same way. The game (recording, or showing a replay in a window) and the simulator's replay
// both go through here.
//
// The map scene's events as the simulator's event log writes them, with the frame counted
// from the start of the session (the loading scene's frames too). Every event also goes into
// a digest, which a recording keeps at its end so a replay can tell it came out the same
// without any log file.
class SessionEvents {
  public:
    using Observer =
        std::function<void(int64_t frame, std::string_view name, const Olvan::Core::Events::EventArgs* args)>;

    // Writes the log to `path` too; false with error() when it cannot.
    bool Open(const std::string& path);
    const std::string& error() const { return _file.error(); }
    bool Close() { return _file.Close(); }

    // Watches the bus of every map scene the runtime loads from now on (call after the game's
    // boot registered its scenes, before the first frame).
    void Watch(Engine::Runtime& runtime);
    // Also told of every event (the simulator counts deliveries with it).
    void SetObserver(Observer observer) { _observer = std::move(observer); }

    int64_t count() const { return _count; }
    uint64_t digest() const { return _digest.value(); }
    // Keeps the log's text in memory too, up to `limit` bytes (a browser has no file to give).
    void KeepText(size_t limit) { _textLimit = limit; }
    const std::string& text() const { return _text; }

  private:
    void OnEvent(std::string_view name, const Olvan::Core::Events::EventArgs* args, Engine::Object* sender);
    // The amounts of the log's lines are read through the city's services once it is up.
    void AttachWhenUp(Engine::Runtime& runtime);

    EventLog _file;
    EventLog _describer;  // the same lines again, for the digest and the kept text, with or without a file
    MapProbe _map;
    EventReader _reader;
    Engine::Scene* _attached = nullptr;
    Engine::Replay::Digest _digest;
    int64_t _count = 0;
    std::string _text;
    size_t _textLimit = 0;
    Observer _observer;
};

// The saved data the game holds at start (the store the game's boot bound), for a recording.
std::vector<Engine::Replay::StoreEntry> SavedDataOf(Engine::Runtime& runtime);
// Binds `store`, filled with a recording's saved data, as the game's store (before the
// game's boot, which then keeps it): a replay reads what the player had and writes nowhere.
void BindSavedData(Engine::Runtime& runtime, Engine::MemoryKeyValueStore& store,
                   const std::vector<Engine::Replay::StoreEntry>& entries);

// Starts a recorded session's game in `runtime` as the recording game started: the seed,
// the saved data (in `store`, which must outlive the runtime), the game's boot with `events`
// watching the map scene, the loading scene. The caller has made the runtime's input and UI
// systems as the game's backend makes them, and set the screen.
void StartRecordedGame(Engine::Runtime& runtime, const Engine::Replay::SessionHeader& header,
                       Engine::MemoryKeyValueStore& store, SessionEvents& events);

}  // namespace Sim
