#pragma once

#include <string>
#include <vector>

#include "engine/Core/Runtime.h"

namespace DI {

// Who received what. Off unless somebody asks the runtime for it (`runtime.Get<DI::ResolveTrace>()`)
// before the containers fill their receivers; the composition checks read it to prove that every
// receiver is wired to the service it expects, and to the same single as its neighbours.
class ResolveTrace : public Engine::RuntimeSystem {
  public:
    struct Entry {
        std::string receiver;  // the filled type ("Olvan::Map::Agent::AgentsManager")
        std::string service;   // the requested type
        std::string id;
        const void* object = nullptr;  // what it got; null for a TryResolve that found nothing
    };

    explicit ResolveTrace(Engine::Runtime&) {}

    const std::vector<Entry>& entries() const { return _entries; }
    void Clear() { _entries.clear(); }

    // The container's side: who is being filled right now (nested, as making one service may fill
    // another), and what they asked for.
    void PushReceiver(std::string name) { _receivers.push_back(std::move(name)); }
    void PopReceiver() { _receivers.pop_back(); }
    void Record(std::string service, std::string id, const void* object) {
        _entries.push_back({_receivers.empty() ? std::string() : _receivers.back(), std::move(service),
                            std::move(id), object});
    }

  private:
    std::vector<std::string> _receivers;
    std::vector<Entry> _entries;
};

}  // namespace DI
