#include <memory>
#include <string>

#include "SdlFixture.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Scene.h"
#include "engine/Core/Transform.h"
#include "engine/Render/Color.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"
#include "engine/backends/sdl/SdlRenderer.h"

namespace {

using Engine::Color;

// A reward label ("+45$", bold gold with a dark outline, as after a delivery) and a counter
// under a screen canvas at half the reference size, each under a parent that pops them in.
class TextPopTest : public SdlFixture {
  protected:
    void SetUp() override {
        SdlFixture::SetUp();
        if (HasFatalFailure())
            return;
        scene = std::make_unique<Engine::Scene>(runtime, "Pop", 0);
        Engine::GameObject* canvas = scene->CreateGameObject<Engine::RectTransform>("Canvas");
        canvas->AddComponent<Engine::Canvas>();
        label = Add(*canvas, "Label", 200.0f);
        label->SetOutline(true, Color::FromHex("#2D3436"), 4.0f);
        label->color = Color::FromHex("#F5C542");
        label->SetText("+45$");
        counter = Add(*canvas, "Counter", -200.0f);
        counter->color = Color::FromHex("#2D3436");
        counter->SetText("1234567890");
        ASSERT_TRUE(backend->RunFixed(1));
    }
    void TearDown() override {
        scene.reset();
        SdlFixture::TearDown();
    }
    Engine::Text* Add(Engine::GameObject& canvas, const char* name, float y) {
        Engine::GameObject* pop = scene->CreateGameObject<Engine::RectTransform>(name, canvas.transform());
        auto* rt = static_cast<Engine::RectTransform*>(pop->transform());
        rt->SetSizeDelta({420.0f, 110.0f});
        rt->SetAnchoredPosition({0.0f, y});
        Engine::GameObject* body = scene->CreateGameObject<Engine::RectTransform>("Body", pop->transform());
        static_cast<Engine::RectTransform*>(body->transform())->SetSizeDelta({420.0f, 110.0f});
        auto* text = body->AddComponent<Engine::Text>();
        text->SetFontSize(64);
        text->SetBold(true);
        return text;
    }
    static void PopScale(Engine::Text& text, float s) {
        text.transform()->parent()->SetLocalScale({s, s, 1.0f});
    }
    uint64_t Textures() const { return backend->renderer().texturesCreated(); }
    // How wide the drawn label's ink is: the columns of its row band not the background's.
    int LabelInkWidth() const {
        const SDL_Color background = Pixel(5, 5);
        int first = -1, last = -1;
        for (int x = 0; x < 540; ++x)
            for (int y = 360; y < 400; y += 2)
                if (Distance(Pixel(x, y), background) > 30) {
                    first = first < 0 ? x : first;
                    last = x;
                    break;
                }
        return first < 0 ? 0 : last - first + 1;
    }

    std::unique_ptr<Engine::Scene> scene;
    Engine::Text* label = nullptr;
    Engine::Text* counter = nullptr;
};

// Growing from 0.8 to 1.05 and settling, a warm label passes through every size between
// without a picture of its own for any; a counter rolling while it pops makes none either.
TEST_F(TextPopTest, AWarmTextMakesNoTextureAtAnyPopSizeNorAChangingAmount) {
    const int atRest = LabelInkWidth();
    ASSERT_GT(atRest, 40);
    const uint64_t before = Textures();
    int value = 1000;
    for (int step = 0; step <= 50; ++step) {
        const float s = 0.8f + 0.005f * static_cast<float>(step);
        PopScale(*label, s);
        PopScale(*counter, s);
        counter->SetText(std::to_string(value += 7));
        ASSERT_TRUE(backend->RunFixed(1));
        if (step == 0) {
            EXPECT_NEAR(LabelInkWidth(), atRest * 0.8, 3.0) << "drawn at the size it pops at";
        }
    }
    EXPECT_EQ(Textures(), before);
    PopScale(*label, 1.0f);
    ASSERT_TRUE(backend->RunFixed(1));
    EXPECT_EQ(LabelInkWidth(), atRest);
    EXPECT_EQ(Textures(), before);
}

}  // namespace
