// A player who does anything: the fuzz bytes are a stream of touches (inside and outside the
// window, many fingers at once, lifts of fingers that never went down), mouse and wheel
// events, key presses, taps on whatever button is showing, and frame steps of 0, one frame,
// 1 s and 10 s, played into the running map scene. The scene is loaded once and reused, and
// loaded afresh every so many inputs so that long runs also see a new game.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Core/GameObject.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Input/InputSystem.h"
#include "engine/Platform/Application.h"
#include "engine/Random/Random.h"
#include "engine/Render/Screen.h"
#include "engine/Scenes/SceneManager.h"
#include "engine/UI/Button.h"
#include "engine/UI/EventSystem.h"
#include "fuzz/support/FuzzEnvironment.h"
#include "game/Core/Scene/SceneTypes.h"
#include "game/DI/GameBoot.h"

namespace {

constexpr int kInputsPerGame = 64;
constexpr int kWidth = 540;
constexpr int kHeight = 960;

// Reads the bytes front to back; past the end every read is 0.
class Bytes {
  public:
    Bytes(const uint8_t* data, size_t size) : _data(data), _size(size) {}
    bool done() const { return _at >= _size; }
    uint8_t U8() { return _at < _size ? _data[_at++] : 0; }
    uint16_t U16() { return static_cast<uint16_t>(U8() | (U8() << 8)); }
    // A screen coordinate from half a screen before the window to half a screen past it.
    float Coordinate(int extent) { return (U16() / 65535.0f) * 2.0f * extent - 0.5f * extent; }

  private:
    const uint8_t* _data;
    size_t _size;
    size_t _at = 0;
};

class Game {
  public:
    Game() {
        Engine::Random::InitState(11);
        Engine::Application::ClearQuitRequest();
        _runtime = std::make_unique<Engine::Runtime>();
        Engine::Screen::SetSize(kWidth, kHeight);
        DI::BootGame(*_runtime);
        _runtime->Get<Engine::SceneManager>().LoadScene(static_cast<int>(Olvan::Core::SceneTypes::MAIN));
        for (int i = 0; i < 3; ++i)
            _runtime->loop().Step(1.0f / 60.0f);
    }
    Engine::Runtime& runtime() { return *_runtime; }

    // Taps the n-th button showing, by its path, as the tests do.
    void TapButton(uint8_t n) {
        Engine::Scene* scene = _runtime->Get<Engine::SceneManager>().activeScene();
        if (!scene)
            return;
        std::vector<Engine::GameObject*> buttons;
        for (Engine::GameObject* go : scene->AllObjects())
            if (go->activeInHierarchy() && go->GetComponent<Engine::Button>())
                buttons.push_back(go);
        if (buttons.empty())
            return;
        Engine::GameObject* go = buttons[n % buttons.size()];
        std::string path = go->name;
        for (Engine::GameObject* p = go->parentObject(); p; p = p->parentObject())
            path = p->name + "/" + path;
        _runtime->Get<Engine::EventSystem>().TapObject(path);
    }

  private:
    std::unique_ptr<Engine::Runtime> _runtime;
};

void Play(Game& game, Bytes& in) {
    auto& input = game.runtime().Get<Engine::InputSystem>();
    auto& loop = game.runtime().loop();
    constexpr std::array<float, 5> kSteps = {0.0f, 1.0f / 60.0f, 1.0f / 30.0f, 1.0f, 10.0f};
    int ops = 0;
    while (!in.done() && ops++ < 256) {
        switch (in.U8() % 9) {
            case 0:
            case 1: {  // a finger goes down or moves
                const int id = in.U8();
                const float x = in.Coordinate(kWidth), y = in.Coordinate(kHeight);
                input.PushTouch(id, {x, y}, true);
                break;
            }
            case 2: {  // a finger lifts, whether or not it was down
                const int id = in.U8();
                const float x = in.Coordinate(kWidth), y = in.Coordinate(kHeight);
                input.PushTouch(id, {x, y}, false);
                break;
            }
            case 3: {  // a whole hand of fingers, up to thousands
                const int count = 1 + in.U8() * 8;
                const bool down = in.U8() & 1;
                for (int id = 0; id < count; ++id)
                    input.PushTouch(
                        1000 + id, {static_cast<float>(id % kWidth), static_cast<float>(id % kHeight)}, down);
                break;
            }
            case 4: {
                const float x = in.Coordinate(kWidth), y = in.Coordinate(kHeight);
                input.PushMouse({x, y}, in.U8() & 1);
                break;
            }
            case 5:
                input.PushMouseWheel(static_cast<int8_t>(in.U8()) / 8.0f);
                break;
            case 6: {
                const auto key =
                    static_cast<Engine::KeyCode>(in.U8() % static_cast<int>(Engine::KeyCode::Count));
                input.PushKey(key, in.U8() & 1);
                break;
            }
            case 7:
                game.TapButton(in.U8());
                break;
            case 8: {
                const uint8_t b = in.U8();
                if (b == 0xFF)
                    input.ReleaseAll();
                loop.Step(kSteps[b % kSteps.size()]);
                break;
            }
        }
    }
    loop.Step(1.0f / 60.0f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::FuzzEnvironment::Init();
    static std::unique_ptr<Game> game;
    static int inputs = 0;
    if (!game || inputs++ % kInputsPerGame == 0 || Engine::Application::quitRequested()) {
        game.reset();
        game = std::make_unique<Game>();
    }
    Bytes in(data, size);
    Play(*game, in);
    return 0;
}
