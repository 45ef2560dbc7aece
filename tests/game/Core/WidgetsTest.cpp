/*
 * Checks the small UI widgets: a label that counts to its value, two radial bars, an image that
 * switches between sprites, and a button that turns grey together with its children. The tests
 * build objects in a bare scene, drive the widgets through their public calls and read the result
 * from the Text or Image that the widget controls. Where a widget uses references while waking,
 * the test holds wake until they are set. Animations advance only through Steps, so each check
 * sits at a known time.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Random/Random.h"
#include "engine/Render/Sprite.h"
#include "engine/UI/Image.h"
#include "engine/UI/Text.h"
#include "game/Core/AnimatedNumericLabel.h"
#include "game/Core/ColorDestinationRadialProgressBar.h"
#include "game/Core/Multisprite.h"
#include "game/Core/RadialProgressBar.h"
#include "game/Core/Utils/GrayButtonComponent.h"
#include "game/Core/Utils/GrayImageComponent.h"

using namespace Olvan::Core;

namespace {

class Widgets : public ::testing::Test {
  protected:
    void Steps(int n, float dt) {
        for (int i = 0; i < n; ++i)
            runtime.loop().Step(dt);
    }
    AnimatedNumericLabel* MakeLabel() {
        Engine::GameObject* go = scene.CreateGameObject("Label");
        // The label writes to the Text on its own object, so the Text is added first.
        go->AddComponent<Engine::Text>();
        return go->AddComponent<AnimatedNumericLabel>();
    }
    static std::shared_ptr<Engine::Sprite> MakeSprite(const char* name, int w) {
        // Four bytes per pixel for a square of w by w; the size_t cast keeps the product out of
        // int arithmetic.
        return Engine::Sprite::CreateFromPixels(name, w, w, std::vector<uint8_t>(size_t(w) * w * 4, 255));
    }

    Engine::Runtime runtime;
    Engine::Scene scene{runtime, "UI"};
};

TEST_F(Widgets, LabelRoundsHalvesAwayFromZeroBetweenPrefixAndPostfix) {
    AnimatedNumericLabel* label = MakeLabel();
    label->SetPrefix("x");
    label->SetPostfix(" $");
    // Halves move away from zero, 12.5 to 13 and -12.5 to -13, unlike prices, which go to the even
    // neighbour. -0.4 must not show as "-0", and 3e9 does not fit a 32-bit int, so the text cannot
    // be made through one.
    struct Case {
        float value;
        const char* text;
    } cases[] = {
        {12.5f, "x13 $"}, {12.4f, "x12 $"}, {-12.5f, "x-13 $"}, {-0.4f, "x0 $"}, {3e9f, "x3000000000 $"}};
    for (const Case& c : cases) {
        label->SetData(c.value);
        EXPECT_EQ(label->GetComponent<Engine::Text>()->text(), c.text) << c.value;
    }
}

TEST_F(Widgets, CountRestartsFromTheReachedValueOverAFullDuration) {
    AnimatedNumericLabel* label = MakeLabel();
    label->SetData(0.0f);
    label->SetDataAnimated(100.0f);
    Steps(5, 0.1f);  // halfway in time
    const float reached = label->Data();
    EXPECT_GT(reached, 0.0f);
    EXPECT_LT(reached, 100.0f);
    label->SetDataAnimated(200.0f);
    // A step of zero seconds lets the new count write its first value without any progress, so a
    // jump would show here.
    Steps(1, 0.0f);
    EXPECT_NEAR(label->Data(), reached, 1e-3f) << "no jump to the old target";
    // 0.9 s after the restart the count is still short of 200. Had it kept the old start time, it
    // would have ended by now.
    Steps(9, 0.1f);
    EXPECT_LT(label->Data(), 200.0f) << "a full second from the restart";
    Steps(2, 0.1f);
    EXPECT_EQ(label->Data(), 200.0f);
    EXPECT_EQ(label->GetComponent<Engine::Text>()->text(), "200");

    label->SetDataAnimated(300.0f);
    Steps(3, 0.1f);
    label->SetData(7.0f);  // stops the count where it is and shows the value at once
    // Two seconds are far more than the stopped count had left, so if it were still running it
    // would have overwritten the 7.
    Steps(20, 0.1f);
    EXPECT_EQ(label->GetComponent<Engine::Text>()->text(), "7");
}

TEST_F(Widgets, RadialBarClampsAndSkipsWhatItAlreadyShows) {
    Engine::GameObject* go = scene.CreateGameObject("Bar");
    runtime.HoldWake();
    auto* image = go->AddComponent<Engine::Image>();
    image->type = Engine::Image::Type::Filled;
    auto* bar = go->AddComponent<RadialProgressBar>();
    bar->SetBar(image);
    bar->SetGradient(Engine::Gradient(Engine::Color::green(), Engine::Color::red()));
    runtime.ReleaseWake();
    // Nothing has called UpdateBar yet: the empty fill and the gradient's start colour are already
    // in place once the bar has woken.
    EXPECT_EQ(bar->Progress(), 0.0f);
    EXPECT_EQ(bar->Color(), Engine::Color::green());

    bar->UpdateBar(0.2f);
    // 1.5 is clamped to 1 before use, so the colour comes from the far end of the gradient.
    bar->UpdateBar(1.5f);
    EXPECT_EQ(bar->Progress(), 1.0f);
    EXPECT_EQ(bar->Color(), Engine::Color::red());

    // A colour from outside the gradient acts as a marker: if it is still there after a call, that
    // call did not recolour the bar.
    bar->SetColor(Engine::Color::blue());
    bar->UpdateBar(1.5f);  // already full: nothing, not even a recolour
    EXPECT_EQ(bar->Color(), Engine::Color::blue());
    bar->SetProgress(0.5f);  // writing the fill does not recolour
    EXPECT_EQ(bar->Color(), Engine::Color::blue());

    // Near 1 the tolerance lies between 5e-7 and 5e-6, and it shrinks with the values: even 1e-40
    // counts as different from 0, so a fixed tolerance would not pass these checks.
    EXPECT_TRUE(RadialProgressBar::Approximately(1.0f, 1.0f + 5e-7f));
    EXPECT_FALSE(RadialProgressBar::Approximately(1.0f, 1.0f + 5e-6f));
    EXPECT_TRUE(RadialProgressBar::Approximately(0.0f, 0.0f));
    EXPECT_FALSE(RadialProgressBar::Approximately(0.0f, 1e-40f));
}

TEST_F(Widgets, FillAnimationEndsOnTheSuccessColour) {
    Engine::GameObject* go = scene.CreateGameObject("Bar");
    runtime.HoldWake();
    auto* image = go->AddComponent<Engine::Image>();
    auto* bar = go->AddComponent<ColorDestinationRadialProgressBar>();
    bar->SetBar(image);
    bar->SetSuccessDestinationColor(Engine::Color::green());
    bar->SetTweenDuration(0.5f);
    runtime.ReleaseWake();
    int ended = 0;
    bar->onTweenEnd.AddListener([&] { ++ended; });
    bar->UpdateBar(0.3f);
    bar->PlayFillAnimation();
    // 0.3 s of a 0.5 s tween: the fill has moved on from 0.3, but the end event must not have come
    // yet.
    Steps(3, 0.1f);
    EXPECT_EQ(ended, 0);
    EXPECT_GT(bar->Progress(), 0.3f);
    // Now at 0.6 s, past the end. The listener has to be called exactly once, with the bar full
    // and in the success colour.
    Steps(3, 0.1f);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(bar->Progress(), 1.0f);
    EXPECT_EQ(bar->Color(), Engine::Color::green());
}

TEST_F(Widgets, MultispritePicksAllButTheLastAndShowsNothingOutsideTheList) {
    Engine::Random::InitState(3);
    Engine::GameObject* go = scene.CreateGameObject("Avatar");
    auto* image = go->AddComponent<Engine::Image>();
    auto* multi = go->AddComponent<Multisprite>();
    multi->SetSprites({MakeSprite("a", 10), MakeSprite("b", 20), MakeSprite("c", 30)});
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        multi->SelectRandom();
        seen.insert(multi->selectedIndex());
        // The image must follow the index after each pick, not just at the end.
        EXPECT_EQ(image->sprite, multi->Sprites()[static_cast<size_t>(multi->selectedIndex())]);
    }
    // Index 2 never comes up in 200 picks: the last sprite is kept out of the random choice and
    // can be reached only through SetSelectedIndex.
    EXPECT_EQ(seen, (std::set<int>{0, 1}));
    multi->SetSelectedIndex(2);
    EXPECT_EQ(image->sprite->name, "c");
    // 3 is one past the end of the list. The image is emptied instead of keeping the sprite "c"
    // from before.
    multi->SetSelectedIndex(3);
    EXPECT_EQ(image->sprite, nullptr);
    // With a single sprite the rule of leaving out the last would leave no choice at all, so index
    // 0 is picked here.
    multi->SetSprites({MakeSprite("only", 10)});
    multi->SelectRandom();
    EXPECT_EQ(multi->selectedIndex(), 0);
}

TEST_F(Widgets, GreyButtonLeavesImagesOfInactiveChildrenAlone) {
    auto normal = MakeSprite("normal", 4), grey = MakeSprite("grey", 4);
    runtime.HoldWake();
    Engine::GameObject* button = scene.CreateGameObject("Button");
    Engine::GameObject* icon = scene.CreateGameObject("Icon", button->transform());
    Engine::GameObject* hidden = scene.CreateGameObject("Hidden", button->transform());
    Engine::GameObject* glow = scene.CreateGameObject("Glow", button->transform());
    // Glow is left out because it gets no GrayImageComponent: the button tints it by colour
    // instead of swapping its sprite.
    for (Engine::GameObject* go : {button, icon, hidden}) {
        go->AddComponent<Engine::Image>()->sprite = normal;
        go->AddComponent<Olvan::Core::Utils::GrayImageComponent>()->SetSprites(normal, grey);
    }
    auto* glowImage = glow->AddComponent<Engine::Image>();
    auto* gray = button->AddComponent<Olvan::Core::Utils::GrayButtonComponent>();
    gray->SetGlow(glowImage, Engine::Color::white(), Engine::Color::gray());
    // Done while wake is still held, so the button never sees this child as active.
    hidden->SetActive(false);
    runtime.ReleaseWake();

    // The two are the button's own image and the icon; the button counts itself, but not the
    // inactive child.
    EXPECT_EQ(gray->customChildren().size(), 2u);
    // The glow starts fully transparent, in neither of the two colours passed to SetGlow.
    EXPECT_EQ(glowImage->color, Engine::Color(0, 0, 0, 0));
    gray->SetInteractable(false);
    EXPECT_FALSE(gray->Interactable());
    EXPECT_EQ(button->GetComponent<Engine::Image>()->sprite, grey);
    EXPECT_EQ(icon->GetComponent<Engine::Image>()->sprite, grey);
    // Not being in the button's list, the hidden child keeps its normal sprite when the others
    // turn grey.
    EXPECT_EQ(hidden->GetComponent<Engine::Image>()->sprite, normal);
    gray->SetInteractable(true);
    EXPECT_EQ(icon->GetComponent<Engine::Image>()->sprite, normal);
    gray->PlaySFX();  // without a sound manager: quietly nothing
}

}  // namespace
