#pragma once

namespace Engine {
class GameObject;
class RectTransform;
class Scene;
class Transform;
}  // namespace Engine
namespace Olvan::Core::Fx {
class OneShotFXManager;
}
namespace Olvan::Core::Popup {
class PopupManager;
}
namespace Olvan::Core::Score {
class ScoreController;
}

namespace Scenes {

// The core services' share of the map scene: the two currency counters at the top of the
// screen with their ScoreController, the effect layers "MapFXContent" (on the map) and
// "BottomUIFXContent" (over the bottom bar), the OneShotFXManager, the PopupManager (on top of
// the screen canvas) and the "AudioPool" parent. Placement and starting amounts come from
// content/Scenes/MapCore.json. DI::CoreMapScene::Install binds them.
class CoreMapScene {
  public:
    static constexpr const char* kLayoutFile = "Scenes/MapCore.json";
    // The parent of the pooled audio players the pool installer fills.
    static constexpr const char* kAudioPoolParent = "AudioPool";

    struct Parts {
        Olvan::Core::Score::ScoreController* scoreController = nullptr;
        Olvan::Core::Fx::OneShotFXManager* oneShotFXManager = nullptr;
        Olvan::Core::Popup::PopupManager* popupManager = nullptr;
        Engine::RectTransform* mapFXContent = nullptr;
        Engine::RectTransform* bottomUIFXContent = nullptr;
        Engine::Transform* audioPool = nullptr;
    };

    // Builds the objects; `screenCanvas` is the scene's screen canvas. Call it while the scene is
    // being built (waking held), before the scene's installers run.
    static Parts Build(Engine::Scene& scene, Engine::GameObject* screenCanvas);
    // The parts of a scene built by Build, found again by their names (for an install step that
    // runs apart from the build step).
    static Parts Find(Engine::Scene& scene);
};

}  // namespace Scenes
