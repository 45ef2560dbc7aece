/*
 * Assembles the loading scene: a camera, a canvas filled from the layout, a controller object, and
 * the consent page wired to that controller. Placement and look come from the layout file, while
 * fades, the link and the starting state of the toggle come from a separate values file. The
 * controller is created before the page because the play button calls it, and the view comes last
 * because it takes both the spinner's place and the page's fade. Clicks reach their components
 * through Ref handles that are checked at the moment of the click.
 */
#include "game/Scenes/LoadingScene.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/Core/GameObject.h"
#include "engine/Core/Ref.h"
#include "engine/Core/Scene.h"
#include "engine/Log/Log.h"
#include "engine/Platform/Application.h"
#include "engine/Render/Camera.h"
#include "engine/UI/Button.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Toggle.h"
#include "game/Core/SDK/SocialSDKInitializer.h"
#include "game/Loading/LoadingSceneController.h"
#include "game/Loading/View/LoadingSceneView.h"
#include "game/Loading/View/OpacityController.h"
#include "game/Loading/View/PrivacyPolicy.h"
#include "game/Scenes/ContentJson.h"
#include "game/Scenes/Layout.h"
#include "game/Scenes/Palette.h"
#include "game/Scenes/TemplateValues.h"

namespace Scenes {

namespace {

constexpr const char* kLoadingValuesFile = "Scenes/Loading.json";
constexpr const char* kLoadingLayout = "Loading";

// The consent page: the policy text, the link, the consent toggle and play, wired to the
// loading controller.
Olvan::Loading::OpacityController* WirePage(const Layout::Built& ui, const TemplateValues& v,
                                            Olvan::Loading::LoadingSceneController* controller) {
    const TemplateValues fade = v.Object("fade");
    Engine::GameObject* root = ui.Object("PrivacyPage");
    // Hidden from the first drawn frame; the controller's own hiding only comes with its Start.
    auto* group = root->AddComponent<Engine::CanvasGroup>();
    group->alpha = 0.0f;
    group->blocksRaycasts = false;
    group->interactable = false;
    auto* opacity = root->AddComponent<Olvan::Loading::OpacityController>();
    // Each call gives the field, its default and its permitted range, so the page fades over 0.2
    // between alpha 1 and 0 unless the file says otherwise.
    opacity->SetValues(fade.Float("duration", 0.2f, 0.0f, 1.0f), fade.Float("visible", 1.0f, 0.0f, 1.0f),
                       fade.Float("invisible", 0.0f, 0.0f, 1.0f));

    auto* link = ui.Object("PrivacyPage/Card/PolicyLink")->AddComponent<Engine::Button>();
    // The whole consent row is the toggle, so the text is as easy to hit as the box.
    auto* toggle = ui.Object("PrivacyPage/Card/Consent")->AddComponent<Engine::Toggle>();
    toggle->targetGraphic = ui.Image("PrivacyPage/Card/Consent/Box");
    toggle->graphic = ui.Image("PrivacyPage/Card/Consent/Box/Check");
    // Sets the starting state without raising a change event, so it does not pass for a tap by the
    // player.
    toggle->SetIsOnWithoutNotify(v.Bool("consentOn", false));
    auto* play = ui.Object("PrivacyPage/Card/PlayButton")->AddComponent<Engine::Button>();

    auto* privacy = root->AddComponent<Olvan::Loading::PrivacyPolicy>();
    privacy->SetButtons({play});
    privacy->SetToggle(toggle);
    std::string address = v.String("privacyLink", "Pages/privacy.html");
    // A bad address is only reported; it is still handed on below and the page is built as usual.
    if (!Engine::Application::IsWebAddress(address) && !Engine::Application::IsGamePage(address))
        v.Report("privacyLink",
                 "must be an http or https address or a page of the game (Pages/NAME.html); "
                 "the link will not open");
    privacy->SetLink(address);

    // The listener keeps a Ref and not the raw pointer, so a click after the component is gone
    // does nothing. The play button below does the same with the controller.
    Engine::Ref<Olvan::Loading::PrivacyPolicy> privacyRef(privacy);
    link->onClick.AddListener([privacyRef] {
        if (auto* p = privacyRef.Get())
            p->OpenLink();
    });
    Engine::Ref<Olvan::Loading::LoadingSceneController> controllerRef(controller);
    play->onClick.AddListener([controllerRef] {
        if (auto* c = controllerRef.Get())
            c->OnPlayButtonCLick();
    });
    return opacity;
}

}  // namespace

void BuildLoadingScene(Engine::Scene& scene) {
    const nlohmann::json values = LoadContentObject(kLoadingValuesFile);
    const TemplateValues v(values, kLoadingValuesFile);

    Engine::GameObject* cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject->transform()->SetPosition({0.0f, 0.0f, -10.0f});
    // The palette's "primary" colour is the default when the values file gives no background.
    cameraObject->AddComponent<Engine::Camera>()->backgroundColor =
        v.Color("background", Palette::Shipped().Get("primary"));

    Engine::GameObject* canvasObject = scene.CreateGameObject<Engine::RectTransform>("Canvas");
    canvasObject->AddComponent<Engine::Canvas>();
    // The Layout is a temporary and ends with this statement; the Built keeps only its own strings
    // and pointers to scene objects.
    const Layout::Built ui = Layout::Load(kLoadingLayout).Build(scene, canvasObject->transform());

    Engine::GameObject* controllerObject = scene.CreateGameObject("LoadingScene");
    auto* controller = controllerObject->AddComponent<Olvan::Loading::LoadingSceneController>();
    controllerObject->AddComponent<::Core::SocialSDKInitializer>();

    // WirePage hands back the page's fade component, which the view needs below to show and hide
    // the page.
    Olvan::Loading::OpacityController* page = WirePage(ui, v, controller);

    auto* view = controllerObject->AddComponent<Olvan::Loading::LoadingSceneView>();
    view->SetSpinnerContainer(ui["SpinnerContainer"]);
    view->SetOpacityContent(page);
    // Given last, so the controller receives a view that already has its spinner place and its
    // page.
    controller->SetView(view);
}

}  // namespace Scenes
