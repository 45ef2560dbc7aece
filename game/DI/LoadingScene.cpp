/*
 * Builds the loading scene from code, with texts, colours and some settings read from a JSON
 * layout that may leave out any of them. BuildLoadingScene makes the camera, canvas, title art and
 * controller, then BuildPage adds the hidden consent page and wires its buttons. The page's
 * OpacityController goes back to the caller, which hands it to the view, and the view to the
 * controller. The controller therefore has to exist before the page, and the page before the view
 * is filled in.
 */
#include "game/DI/LoadingScene.h"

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
#include "engine/UI/Text.h"
#include "engine/UI/Toggle.h"
#include "game/Core/SDK/SocialSDKInitializer.h"
#include "game/DI/ContentJson.h"
#include "game/DI/FrontEndUi.h"
#include "game/DI/TemplateValues.h"
#include "game/Loading/LoadingSceneController.h"
#include "game/Loading/View/LoadingSceneView.h"
#include "game/Loading/View/OpacityController.h"
#include "game/Loading/View/PrivacyPolicy.h"

namespace DI {

namespace {

constexpr const char* kLoadingLayoutFile = "Scenes/Loading.json";
using UI = FrontEndUi;
using Engine::Color;
using Engine::Vector2;

// The page's wording, gathered in one place before any element is made. The initialiser in
// BuildPage fills it by position, so the order of these members must match the order of the values
// there.
struct PageTexts {
    std::string title, body, link, consent, play;
};

// The consent page: a card with the policy text, the link, the consent toggle and play.
Olvan::Loading::OpacityController* BuildPage(Engine::Scene& scene, Engine::Transform* canvas,
                                             const TemplateValues& v,
                                             Olvan::Loading::LoadingSceneController* controller) {
    const TemplateValues page = v.Object("page");
    const PageTexts texts{
        page.String("title", "Before you start"),
        page.String("body",
                    "Parcel City keeps one note on this device: that you have seen this page. "
                    "Nothing else about you is stored or sent anywhere."),
        page.String("linkText", "Read the Privacy Policy"),
        page.String("consentText", "I have read and agree to the Privacy Policy"),
        page.String("playText", "PLAY"),
    };
    const TemplateValues fade = v.Object("fade");

    Engine::RectTransform* root = UI::Fill(scene, "PrivacyPage", canvas);
    // Hidden from the first drawn frame; the controller's own hiding only comes with its Start.
    auto* group = root->gameObject()->AddComponent<Engine::CanvasGroup>();
    // All three are needed: zero alpha only hides the page, while the other two keep its
    // full-screen backdrop and buttons from taking taps before the page is shown.
    group->alpha = 0.0f;
    group->blocksRaycasts = false;
    group->interactable = false;
    auto* opacity = root->gameObject()->AddComponent<Olvan::Loading::OpacityController>();
    // Each value comes with its default and its limits, so an empty layout gives a fade of 0.2
    // between opacity 0 and 1.
    opacity->SetValues(fade.Float("duration", 0.2f, 0.0f, 1.0f), fade.Float("visible", 1.0f, 0.0f, 1.0f),
                       fade.Float("invisible", 0.0f, 0.0f, 1.0f));
    // The dimmed backdrop takes every tap that misses the card.
    UI::AddImage(UI::Fill(scene, "Backdrop", root), "", Color(0.0f, 0.0f, 0.0f, 0.45f), true);

    // The offsets of the card's children are measured from its top edge, except the play button's,
    // which are measured from the bottom. Changing the height of 1160 therefore moves the button
    // relative to everything above it.
    Engine::RectTransform* card =
        UI::Element(scene, "Card", root, {0.5f, 0.5f}, {0.0f, -40.0f}, {900.0f, 1160.0f});
    UI::AddImage(card, "Sprites/Loading/Card", Color::white());
    UI::AddImage(UI::Element(scene, "Shield", card, {0.5f, 1.0f}, {0.0f, -150.0f}, {180.0f, 180.0f}),
                 "Sprites/Loading/Shield", Color::white());
    UI::AddText(UI::Element(scene, "Title", card, {0.5f, 1.0f}, {0.0f, -310.0f}, {800.0f, 90.0f}),
                texts.title, 64, true, UI::DarkText());
    Engine::Text* body =
        UI::AddText(UI::Element(scene, "Body", card, {0.5f, 1.0f}, {0.0f, -470.0f}, {760.0f, 220.0f}),
                    texts.body, 38, false, UI::DarkText());
    body->SetWrap(true);

    // The link: a text button in the primary colour, underlined.
    Engine::RectTransform* linkRt =
        UI::Element(scene, "PolicyLink", card, {0.5f, 1.0f}, {0.0f, -640.0f}, {700.0f, 144.0f});
    // A fully transparent image gives the link its tap area. The text and the underline are not
    // raycast targets, so without this image nothing here would catch a tap. At 144 units high the
    // area is about twice the height of the 70-unit text.
    UI::AddImage(linkRt, "", Color(1.0f, 1.0f, 1.0f, 0.0f), true);
    auto* link = linkRt->gameObject()->AddComponent<Engine::Button>();
    UI::AddText(UI::Element(scene, "Text", linkRt, {0.5f, 0.5f}, {0.0f, 0.0f}, {700.0f, 70.0f}), texts.link,
                42, true, UI::Primary());
    UI::AddImage(UI::Element(scene, "Underline", linkRt, {0.5f, 0.5f}, {0.0f, -34.0f}, {470.0f, 5.0f}), "",
                 UI::Primary());

    // The consent row: the whole row is the toggle, so the text is as easy to hit as the box.
    Engine::RectTransform* row =
        UI::Element(scene, "Consent", card, {0.5f, 1.0f}, {0.0f, -800.0f}, {800.0f, 150.0f});
    // As with the link, an invisible image makes the row tappable. The row spans 725 to 875 units
    // below the card's top and the link's area ends at 712, so the two tap areas do not overlap.
    UI::AddImage(row, "", Color(1.0f, 1.0f, 1.0f, 0.0f), true);
    auto* toggle = row->gameObject()->AddComponent<Engine::Toggle>();
    Engine::RectTransform* box =
        UI::Element(scene, "Box", row, {0.0f, 0.5f}, {70.0f, 0.0f}, {110.0f, 110.0f});
    Engine::Image* boxImage = UI::AddImage(box, "Sprites/Loading/CheckBox", Color::white());
    Engine::Image* check =
        UI::AddImage(UI::Element(scene, "Check", box, {0.5f, 0.5f}, {0.0f, 0.0f}, {110.0f, 110.0f}),
                     "Sprites/Loading/Check", Color::white());
    // The box is the toggle's target graphic and the check mark its on/off graphic, so the box
    // stays visible when consent is off.
    toggle->targetGraphic = boxImage;
    toggle->graphic = check;
    // Both row items are placed from the row's left edge: the box covers 15 to 125 units and the
    // label 160 to 780, inside the row's 800. A wider box needs the label moved and narrowed to
    // match.
    Engine::Text* consent =
        UI::AddText(UI::Element(scene, "Label", row, {0.0f, 0.5f}, {470.0f, 0.0f}, {620.0f, 140.0f}),
                    texts.consent, 38, false, UI::DarkText(), Engine::TextAnchor::MiddleLeft);
    consent->SetWrap(true);
    // The starting state is set without a change notification, and consent is off unless the
    // layout says otherwise. PrivacyPolicy is given the toggle only after this.
    toggle->SetIsOnWithoutNotify(v.Bool("consentOn", false));

    // Anchored to the card's bottom edge, the button spans 60 to 240 units above it, which leaves
    // 45 units below the consent row.
    Engine::Button* play =
        UI::AddButton(scene, "PlayButton", card, {0.5f, 0.0f}, {0.0f, 150.0f}, {600.0f, 180.0f},
                      "Sprites/Loading/Button", UI::Success(), texts.play, 72);

    auto* privacy = root->gameObject()->AddComponent<Olvan::Loading::PrivacyPolicy>();
    privacy->SetButtons({play});
    privacy->SetToggle(toggle);
    std::string address = v.String("privacyLink", "Pages/privacy.html");
    // The check only reports. The address is passed on unchanged either way and the rest of the
    // page is still built.
    if (!Engine::Application::IsWebAddress(address) && !Engine::Application::IsGamePage(address))
        v.Report("privacyLink",
                 "must be an http or https address or a page of the game (Pages/NAME.html); "
                 "the link will not open");
    privacy->SetLink(address);

    // The listeners hold an Engine::Ref instead of a raw pointer and ask it again on each tap, so
    // a tap does nothing when the component can no longer be reached.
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
    // A layout that cannot be loaded becomes an empty object, so every lookup below falls back to
    // the default written beside it and the scene is still built.
    nlohmann::json layout = LoadContentJson(kLoadingLayoutFile).value_or(nlohmann::json::object());
    // JSON can be well formed and still not be an object, such as a bare list. That is logged and
    // replaced here, before TemplateValues is made from it, because the lookups go by key.
    if (!layout.is_object()) {
        Engine::Log::Error(std::string(kLoadingLayoutFile) + ": top level: must be an object");
        layout = nlohmann::json::object();
    }
    const TemplateValues v(layout, kLoadingLayoutFile);

    Engine::GameObject* cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject->transform()->SetPosition({0.0f, 0.0f, -10.0f});
    cameraObject->AddComponent<Engine::Camera>()->backgroundColor = v.Color("background", UI::Primary());

    Engine::GameObject* canvasObject = scene.CreateGameObject<Engine::RectTransform>("Canvas");
    canvasObject->AddComponent<Engine::Canvas>();
    Engine::Transform* canvas = canvasObject->transform();

    UI::AddImage(UI::Fill(scene, "Background", canvas),
                 v.String("backgroundArt", "Sprites/Loading/Background"), Color::white());
    // Logo, title and tagline hang from the top edge without overlapping: the logo covers 220 to
    // 640 units below it, the title 665 to 815 and the tagline 815 to 885.
    Engine::RectTransform* logo =
        UI::Element(scene, "Logo", canvas, {0.5f, 1.0f}, {0.0f, -430.0f}, {420.0f, 420.0f});
    UI::AddImage(logo, "Sprites/Loading/Logo", Color::white());
    Engine::Text* title =
        UI::AddText(UI::Element(scene, "Title", canvas, {0.5f, 1.0f}, {0.0f, -740.0f}, {1000.0f, 150.0f}),
                    v.String("title", "PARCEL CITY"), 120, true, Color::white());
    title->SetOutline(true, Color::FromHex("#1B4F8A"), 6.0f);
    UI::AddText(UI::Element(scene, "Tagline", canvas, {0.5f, 1.0f}, {0.0f, -850.0f}, {1000.0f, 70.0f}),
                v.String("tagline", "Every parcel finds its door"), 44, false, Color::white());

    // Placed from the bottom edge, covering 710 to 1010 units above it. On the 1920-unit reference
    // height the tagline ends 1035 above the bottom, so 25 units remain between them.
    Engine::RectTransform* spinnerContainer =
        UI::Element(scene, "SpinnerContainer", canvas, {0.5f, 0.0f}, {0.0f, 860.0f}, {300.0f, 300.0f});

    // The controller is made before the page because the play button's listener needs a reference
    // to it.
    Engine::GameObject* controllerObject = scene.CreateGameObject("LoadingScene");
    auto* controller = controllerObject->AddComponent<Olvan::Loading::LoadingSceneController>();
    controllerObject->AddComponent<::Core::SocialSDKInitializer>();

    Olvan::Loading::OpacityController* page = BuildPage(scene, canvas, v, controller);

    // The view shares the controller's object and is attached last, when both things it is given,
    // the spinner container and the page's opacity controller, exist.
    auto* view = controllerObject->AddComponent<Olvan::Loading::LoadingSceneView>();
    view->SetSpinnerContainer(spinnerContainer);
    view->SetOpacityContent(page);
    controller->SetView(view);
}

}  // namespace DI
