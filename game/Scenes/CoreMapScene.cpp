/*
 * Creates the objects that carry the score, effect and popup services of the map scene and returns
 * raw pointers to them in a Parts. Build reads one JSON document for the counters' number format,
 * the default score and the map effect layer, while the counters' own objects come from a separate
 * layout. Find fills the same Parts from a scene that already holds these objects: by component
 * type for the three services, by object name for the effect layers and the audio parent. The
 * names given in Build are therefore what Find depends on. Under the screen canvas the order of
 * creation matters: counters, then bottom effects, then popups.
 */
#include "game/Scenes/CoreMapScene.h"

#include <nlohmann/json.hpp>

#include "engine/Core/GameObject.h"
#include "engine/Core/Scene.h"
#include "engine/Log/Log.h"
#include "engine/Resources/Resources.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"
#include "game/Core/AnimatedNumericLabel.h"
#include "game/Core/Fx/OneShotFXManager.h"
#include "game/Core/Popup/PopupManager.h"
#include "game/Core/Score/ScoreController.h"
#include "game/Core/Score/ScoreCounter.h"
#include "game/Scenes/ContentJson.h"
#include "game/Scenes/Layout.h"
#include "game/Scenes/TemplateValues.h"
#include "game/Scenes/UiKit.h"

namespace Scenes {

namespace {

using Olvan::Core::Score::GoodsRewardVO;
using Olvan::Core::Score::GoodsType;

// Build looks up objects inside this layout by path, so renaming a node there means changing the
// paths in Build as well.
constexpr const char* kCountersLayout = "Counters";

Engine::GameObject* UIObject(Engine::Scene& scene, const char* name, Engine::Transform* parent) {
    return scene.CreateGameObject<Engine::RectTransform>(name, parent);
}

// A pill with the currency's icon and its number (placed by the layout), counting up as the
// values of the scene's file say.
Olvan::Core::Score::ScoreCounter* WireCounter(const Layout::Built& ui, const std::string& path,
                                              const TemplateValues& v) {
    // The layout must hold an object at the path and a child named Amount, because both lookups
    // are used directly. The animated label goes on the child and the counter on the pill itself,
    // linked by SetLabel.
    auto* label = ui.Object(path + "/Amount")->AddComponent<Olvan::Core::AnimatedNumericLabel>();
    label->SetPrefix(v.String("prefix", ""));
    label->SetPostfix(v.String("postfix", ""));
    label->SetDuration(v.Float("duration", 1.0f, 0.0f, 10.0f));
    auto* counter = ui.Object(path)->AddComponent<Olvan::Core::Score::ScoreCounter>();
    counter->SetLabel(label);
    return counter;
}

// Inclusive upper limit: 1000000 is accepted and 1000001 is reported.
constexpr int32_t kMaxStartingBalance = 1000000;

// The list is taken whole or not at all. Entries gather in a second vector, and the first bad one
// returns the fallback of 100 STANDART_CURRENCY, so a good entry of 50 followed by one of -1
// yields 100, not 50.
std::vector<GoodsRewardVO> ReadDefaultScore(const TemplateValues& v) {
    std::vector<GoodsRewardVO> out{{GoodsType::STANDART_CURRENCY, 100}};
    // A file without the key is normal and gives the fallback with no report. The check also has
    // to precede the lookup below, since nlohmann's const operator[] does not tolerate an absent
    // key.
    if (!v.Has("defaultScore"))
        return out;
    const nlohmann::json& list = v.json()["defaultScore"];
    if (!list.is_array()) {
        v.Report("defaultScore", "expected a list of {\"type\", \"value\"}");
        return out;
    }
    std::vector<GoodsRewardVO> read;
    for (size_t i = 0; i < list.size(); ++i) {
        GoodsRewardVO entry;
        std::string problem;
        if (!GoodsRewardVO::TryParse(list[i], entry, problem)) {
            v.Report("defaultScore[" + std::to_string(i) + "]", problem);
            return out;
        }
        // A player who starts in debt can never buy anything; one who starts a millionaire has
        // nothing left to play for.
        if (entry.value < 0 || entry.value > kMaxStartingBalance) {
            // The index counts from 0, so a bad amount in the second entry is reported under
            // defaultScore[1].value.
            v.Report("defaultScore[" + std::to_string(i) + "].value",
                     "must be a whole number from 0 to " + std::to_string(kMaxStartingBalance));
            return out;
        }
        read.push_back(entry);
    }
    // An empty list in the file is valid and returns an empty vector, so the fallback of 100 does
    // not apply to it.
    return read;
}

}  // namespace

// The returned pointers refer to objects of the scene, and Parts does not own them. If
// screenCanvas is null, the counters, the bottom effect layer and the popups are created with a
// null parent.
CoreMapScene::Parts CoreMapScene::Build(Engine::Scene& scene, Engine::GameObject* screenCanvas) {
    const nlohmann::json layout = LoadContentObject(kLayoutFile);
    const TemplateValues v(layout, kLayoutFile);
    Parts parts;
    Engine::Transform* canvas = screenCanvas ? screenCanvas->transform() : nullptr;

    // Counters at the top of the screen.
    const Layout::Built counters = Layout::Load(kCountersLayout).Build(scene, canvas);
    // Each counter reads its own nested section, so the duration of the first one is found at
    // counters.standart.duration.
    const TemplateValues c = v.Object("counters");
    auto* standart = WireCounter(counters, "Counters/StandartCurrencyCounter", c.Object("standart"));
    auto* premium = WireCounter(counters, "Counters/PremiumCurrencyCounter", c.Object("premium"));
    Engine::GameObject* scoreObject = scene.CreateGameObject("ScoreController");
    parts.scoreController = scoreObject->AddComponent<Olvan::Core::Score::ScoreController>();
    parts.scoreController->SetCounters(standart, premium);
    // Read from the top level of the document, not from the counters section.
    parts.scoreController->SetDefaultScore(ReadDefaultScore(v));

    // Effects over the map: a world canvas whose units match reference pixels at the default zoom.
    const TemplateValues fx = v.Object("mapFX");
    Engine::GameObject* mapCanvas = scene.CreateGameObject<Engine::RectTransform>("MapFXCanvas");
    auto* worldCanvas = mapCanvas->AddComponent<Engine::Canvas>(Engine::CanvasRenderMode::WorldSpace);
    worldCanvas->SetSortingOrder(fx.Int("sortingOrder", 50, -1000, 1000));
    // One unit on this canvas spans this many world units: at the default 0.02, something 100 wide
    // covers 2 world units. The lower limit keeps the scale above zero, so the layer cannot
    // collapse.
    const float unit = fx.Float("scale", 0.02f, 0.0001f, 10.0f);
    mapCanvas->transform()->SetLocalScale({unit, unit, 1.0f});
    mapCanvas->transform()->SetPosition({0.0f, 0.0f, fx.Float("z", -1.0f)});
    // A zero size turns the canvas into a point at the world origin, so content under it is placed
    // from there rather than from the edges of some rectangle.
    UiKit::Rect(mapCanvas)->SetSizeDelta({0.0f, 0.0f});
    Engine::GameObject* mapFX =
        UIObject(scene, Olvan::Core::Fx::OneShotFXManager::kMapFXContent, mapCanvas->transform());
    parts.mapFXContent = UiKit::Rect(mapFX);

    // Effects over the bottom bar, then popups on top of everything on the screen canvas.
    Engine::GameObject* uiFX = UIObject(scene, Olvan::Core::Fx::OneShotFXManager::kBottomUIFXContent, canvas);
    UiKit::Rect(uiFX)->Stretch();
    parts.bottomUIFXContent = UiKit::Rect(uiFX);

    Engine::GameObject* fxManager = scene.CreateGameObject("OneShotFXManager");
    parts.oneShotFXManager = fxManager->AddComponent<Olvan::Core::Fx::OneShotFXManager>();

    Engine::GameObject* popups = UIObject(scene, "Popups", canvas);
    UiKit::Rect(popups)->Stretch();
    parts.popupManager = popups->AddComponent<Olvan::Core::Popup::PopupManager>();

    // An existing parent is reused, so the scene does not end up with a second object of this name
    // for Find to choose between.
    Engine::GameObject* audio = scene.Find(kAudioPoolParent);
    if (!audio)
        audio = scene.CreateGameObject(kAudioPoolParent);
    parts.audioPool = audio->transform();
    return parts;
}

// One pass over the scene in which the first match for each part wins, because a filled pointer is
// not searched for again. A part that is not found stays null, so the caller has to allow for
// that.
CoreMapScene::Parts CoreMapScene::Find(Engine::Scene& scene) {
    Parts parts;
    for (Engine::GameObject* go : scene.AllObjects()) {
        if (!parts.scoreController)
            parts.scoreController = go->GetComponent<Olvan::Core::Score::ScoreController>();
        if (!parts.oneShotFXManager)
            parts.oneShotFXManager = go->GetComponent<Olvan::Core::Fx::OneShotFXManager>();
        if (!parts.popupManager)
            parts.popupManager = go->GetComponent<Olvan::Core::Popup::PopupManager>();
        // The cast gives null when an object of this name has a plain Transform; the pointer then
        // stays empty and a later object with the same name can still match.
        if (!parts.mapFXContent && go->name == Olvan::Core::Fx::OneShotFXManager::kMapFXContent)
            parts.mapFXContent = dynamic_cast<Engine::RectTransform*>(go->transform());
        if (!parts.bottomUIFXContent && go->name == Olvan::Core::Fx::OneShotFXManager::kBottomUIFXContent)
            parts.bottomUIFXContent = dynamic_cast<Engine::RectTransform*>(go->transform());
    }
    if (Engine::GameObject* audio = scene.Find(kAudioPoolParent))
        parts.audioPool = audio->transform();
    return parts;
}

}  // namespace Scenes
