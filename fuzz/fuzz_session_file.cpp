// A recorded session (engine/Replay), as a player attaches it to a bug report: any bytes are
// read record by record or refused with an offset, never read past; whatever reads is written
// again and reads back the same, and is played into a runtime's input model and frame loop.
#include <bit>
#include <cstdlib>
#include <vector>

#include "engine/Core/Runtime.h"
#include "engine/Input/InputSystem.h"
#include "engine/Replay/SessionPlayer.h"
#include "engine/Replay/SessionReader.h"
#include "engine/Replay/SessionWriter.h"
#include "engine/UI/EventSystem.h"
#include "fuzz/support/FuzzEnvironment.h"

namespace {

using Engine::Replay::SessionRecord;

void WriteAgain(Engine::Replay::SessionWriter& w, const SessionRecord& r) {
    switch (r.kind) {
        case SessionRecord::Kind::Frame:
            w.Frame(r.step);
            return;
        case SessionRecord::Kind::Touch:
            w.Touch(r.id, r.position, r.down);
            return;
        case SessionRecord::Kind::Mouse:
            w.Mouse(r.position, r.down);
            return;
        case SessionRecord::Kind::Wheel:
            w.Wheel(r.amount);
            return;
        case SessionRecord::Kind::Key:
            w.Key(r.key, r.down);
            return;
        case SessionRecord::Kind::ReleaseAll:
            w.ReleaseAll();
            return;
        case SessionRecord::Kind::Background:
            w.Background(r.down);
            return;
        case SessionRecord::Kind::Screen:
            w.Screen(r.id, r.height, r.amount);
            return;
        case SessionRecord::Kind::TapObject:
            w.TapObject(r.path);
            return;
        case SessionRecord::Kind::End:
            w.End(r.frames, r.events, r.digest);
            return;
    }
}

bool Same(const SessionRecord& a, const SessionRecord& b) {
    return a.kind == b.kind && std::bit_cast<uint32_t>(a.step) == std::bit_cast<uint32_t>(b.step) &&
           a.id == b.id && a.height == b.height &&
           std::bit_cast<uint32_t>(a.position.x) == std::bit_cast<uint32_t>(b.position.x) &&
           std::bit_cast<uint32_t>(a.position.y) == std::bit_cast<uint32_t>(b.position.y) &&
           a.down == b.down && a.key == b.key &&
           std::bit_cast<uint32_t>(a.amount) == std::bit_cast<uint32_t>(b.amount) && a.path == b.path &&
           a.frames == b.frames && a.events == b.events && a.digest == b.digest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::FuzzEnvironment::Init();
    Engine::Replay::SessionReader reader(std::vector<uint8_t>(data, data + size));
    if (!reader.ReadHeader()) {
        if (reader.problemOffset() > size)
            std::abort();
        return 0;
    }
    std::vector<SessionRecord> records;
    SessionRecord r;
    while (reader.Next(r)) {
        records.push_back(r);
        if (reader.offset() > size)
            std::abort();
    }
    if (!reader.ok() && reader.problemOffset() > size)
        std::abort();

    // What was read is what the writer would have written for it.
    Engine::Replay::SessionWriter writer(reader.header());
    for (const SessionRecord& each : records)
        WriteAgain(writer, each);
    Engine::Replay::SessionReader again(writer.bytes());
    size_t i = 0;
    while (again.Next(r))
        if (i >= records.size() || !Same(r, records[i++]))
            std::abort();
    if (!again.ok() || i != records.size())
        std::abort();

    // And it plays: the input model takes any of it, frames of any recorded step run (a
    // bounded number, each capped as the game caps them).
    Engine::Runtime runtime;
    runtime.Get<Engine::InputSystem>();
    runtime.Get<Engine::EventSystem>();
    runtime.loop().SetMaxStep(1.0f / 3.0f);
    Engine::Replay::SessionReader play(writer.bytes());
    play.ReadHeader();
    Engine::Replay::SessionPlayer player(runtime, std::move(play));
    for (int frames = 0; frames < 2000 && player.PlayFrame(); ++frames) {
    }
    return 0;
}
