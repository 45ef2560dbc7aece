#include "app/Web/WebPage.h"

#include <emscripten.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Core/GameObject.h"
#include "engine/Core/Time.h"
#include "engine/DI/Container.h"
#include "engine/Input/InputSystem.h"
#include "engine/Input/KeyCode.h"
#include "engine/Log/Log.h"
#include "engine/Platform/Application.h"
#include "engine/Render/Camera.h"
#include "engine/Render/Rect.h"
#include "engine/Render/Screen.h"
#include "engine/Replay/SessionWriter.h"
#include "engine/Scenes/SceneManager.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/RectTransform.h"
#include "game/Core/Score/GoodsType.h"
#include "game/Core/Score/ScoreController.h"

namespace App {

namespace {

GameSession* g_session = nullptr;
bool g_keepEventLog = false;           // set by the page before the game starts
std::vector<uint8_t> g_recordingCopy;  // the last session as handed to the page
std::vector<double> g_frameMs;         // the game's own time of each frame since the page last asked
std::string g_answer;                  // what the last query answered; the page copies it at once

// Log lines go to the browser's console at their own level; errors (content that did not
// load, among them) are also shown on the page, where a player sees them.
void LogToPage(Engine::LogLevel level, std::string_view text) {
    const std::string line(text);
    switch (level) {
        case Engine::LogLevel::Debug:
            return;
        case Engine::LogLevel::Info:
            EM_ASM({ console.log(UTF8ToString($0)); }, line.c_str());
            return;
        case Engine::LogLevel::Warning:
            EM_ASM({ console.warn(UTF8ToString($0)); }, line.c_str());
            return;
        case Engine::LogLevel::Error:
            EM_ASM({ (Module.parcelProblem || console.error)(UTF8ToString($0)); }, line.c_str());
            return;
    }
}

void Frame(void*) {
    const double start = emscripten_get_now();
    if (!g_session->backend->StepRealtime()) {
        emscripten_cancel_main_loop();
        EM_ASM(
            {
                if (Module.parcelEnded)
                    Module.parcelEnded(UTF8ToString($0));
            },
            Engine::Application::stopReason().c_str());
        return;
    }
    if (g_frameMs.empty() && Engine::Time::frameCount() == 1)
        EM_ASM({
            if (Module.parcelFirstFrame)
                Module.parcelFirstFrame();
        });
    if (g_frameMs.size() < 100000)  // the page reads them every few seconds; bound it anyway
        g_frameMs.push_back(emscripten_get_now() - start);
}

// The active object of that name in the scene on screen (the next scene is built while the
// loading scene still shows).
Engine::GameObject* FindActive(const std::string& name) {
    Engine::Scene* shown = g_session->runtime.Get<Engine::SceneManager>().activeScene();
    return shown ? shown->FindActive(name) : nullptr;
}

// Whether a player can see and tap it: no group above it is faded out or lets taps through.
bool Tappable(Engine::GameObject* go) {
    for (; go; go = go->parentObject())
        if (auto* group = go->GetComponent<Engine::CanvasGroup>())
            if (group->alpha <= 0.01f || !group->blocksRaycasts || !group->interactable)
                return false;
    return true;
}

const char* Answer(const nlohmann::json& json) {
    g_answer = json.dump();
    return g_answer.c_str();
}

}  // namespace

bool WebPage::keepEventLog() {
    return g_keepEventLog;
}

void WebPage::Start(std::unique_ptr<GameSession> session) {
    g_session = session.release();  // the page's lifetime is the program's
    Engine::Log::SetSink(LogToPage);
    // The browser keeps saved data in memory until told to write it through to its storage.
    Engine::Application::SetDataSavedHook([] {
        EM_ASM({
            if (Module.parcelPersist)
                Module.parcelPersist();
        });
    });
    emscripten_set_main_loop_arg(Frame, nullptr, 0, 0);
}

}  // namespace App

extern "C" {

// {frame, time, scene, window, hidden, balance, zoom}; null before the first frame.
EMSCRIPTEN_KEEPALIVE const char* parcel_state_json() {
    using nlohmann::json;
    App::GameSession* s = App::g_session;
    if (!s || Engine::Time::frameCount() == 0)
        return App::Answer(nullptr);
    json state = json::object();
    state["frame"] = Engine::Time::frameCount();
    state["time"] = Engine::Time::time();
    state["hidden"] = s->backend->inBackground();
    auto& scenes = s->runtime.Get<Engine::SceneManager>();
    Engine::Scene* active = scenes.activeScene();
    state["scene"] = active ? json(active->name()) : json(nullptr);
    state["window"] = nullptr;
    state["balance"] = nullptr;
    state["zoom"] = nullptr;
    // The city is built while the loading scene still shows; only once it is the active scene
    // is any of it on screen.
    if (active && active->name() == "Map") {
        if (App::FindActive("GlobalMapWindow"))
            state["window"] = "GlobalMapWindow";
        if (DI::Container* c = scenes.activeContainer())
            if (auto* score = c->TryResolve<Olvan::Core::Score::ScoreController>())
                state["balance"] = score->GetGoods(Olvan::Core::Score::GoodsType::STANDART_CURRENCY);
        if (Engine::Camera* camera = Engine::Camera::main())
            state["zoom"] = camera->orthographicSize;
    }
    return App::Answer(state);
}

// {x, y, w, h} in the page's CSS pixels of the shown, tappable object with that name, or null.
EMSCRIPTEN_KEEPALIVE const char* parcel_locate_json(const char* name) {
    App::GameSession* s = App::g_session;
    if (!s || !name)
        return App::Answer(nullptr);
    Engine::GameObject* go = App::FindActive(name);
    auto* rt = go && App::Tappable(go) ? go->GetComponent<Engine::RectTransform>() : nullptr;
    if (!rt)
        return App::Answer(nullptr);
    const Engine::Rect r = rt->GetScreenRect();
    const float sx = s->backend->display().pixelsPerPointX();
    const float sy = s->backend->display().pixelsPerPointY();
    if (r.width <= 0.0f || r.height <= 0.0f || sx <= 0.0f || sy <= 0.0f)
        return App::Answer(nullptr);
    return App::Answer({{"x", r.x / sx}, {"y", r.y / sy}, {"w", r.width / sx}, {"h", r.height / sy}});
}

// {frames, p50, p95, max} of the game's own milliseconds per frame since the last call.
EMSCRIPTEN_KEEPALIVE const char* parcel_timings_json() {
    std::vector<double>& ms = App::g_frameMs;
    nlohmann::json t = {{"frames", ms.size()}};
    if (!ms.empty()) {
        std::sort(ms.begin(), ms.end());
        auto at = [&](double q) { return ms[std::min(ms.size() - 1, static_cast<size_t>(q * ms.size()))]; };
        t["p50"] = at(0.5);
        t["p95"] = at(0.95);
        t["max"] = ms.back();
    }
    ms.clear();
    return App::Answer(t);
}

// The browser's or phone's back: a press and release of Escape, as the back button of an
// installed app arrives, so the game treats both alike (it closes the top popup).
EMSCRIPTEN_KEEPALIVE void parcel_back() {
    if (!App::g_session)
        return;
    auto& input = App::g_session->runtime.Get<Engine::InputSystem>();
    input.PushKey(Engine::KeyCode::Escape, true);
    input.PushKey(Engine::KeyCode::Escape, false);
}

// Before the game starts: keep the city's event log in memory for parcel_event_log.
EMSCRIPTEN_KEEPALIVE void parcel_keep_event_log() {
    App::g_keepEventLog = true;
}

// The session so far as a recording file, ended with what it has come to so far (so its
// replay can tell it came out the same); parcel_recording_size() tells its length. The page
// copies it at once. Null when nothing is recorded.
EMSCRIPTEN_KEEPALIVE const uint8_t* parcel_recording() {
    App::GameSession* s = App::g_session;
    App::g_recordingCopy.clear();
    if (!s || !s->recorder)
        return nullptr;
    s->recorder->Flush();
    App::g_recordingCopy = s->recording;
    if (s->recorder->recording()) {
        // The game goes on recording; the copy gets an end of its own.
        Engine::Replay::SessionHeader none;
        Engine::Replay::SessionWriter end(none);
        const size_t headerSize = end.bytes().size();
        end.End(s->recorder->frames(), s->events.count(), s->events.digest());
        App::g_recordingCopy.insert(App::g_recordingCopy.end(),
                                    end.bytes().begin() + static_cast<ptrdiff_t>(headerSize),
                                    end.bytes().end());
    }
    return App::g_recordingCopy.data();
}

EMSCRIPTEN_KEEPALIVE int parcel_recording_size() {
    return static_cast<int>(App::g_recordingCopy.size());
}

// The city's event log so far (empty unless parcel_keep_event_log was called before the start).
EMSCRIPTEN_KEEPALIVE const char* parcel_event_log() {
    return App::g_session ? App::g_session->events.text().c_str() : "";
}

EMSCRIPTEN_KEEPALIVE void parcel_set_hidden(int hidden) {
    if (App::g_session)
        App::g_session->backend->SetBackground(hidden != 0);
}

}  // extern "C"
