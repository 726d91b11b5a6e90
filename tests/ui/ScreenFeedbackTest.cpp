/*
 * Runs screen fades, subtitles and labels frame by frame and compares the colour of their graphic
 * at chosen moments. Most tests build one object with a graphic and the component under test,
 * start an effect, advance the world and then read the graphic. Some effects approach their target
 * along a curve, others end on it exactly, so the checks use tolerances or equality accordingly. A
 * new object gets one frame before its effect is started.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Image.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"
#include "ui/Eyes.h"
#include "ui/FadeTextAndPanel.h"
#include "ui/FadeTo.h"
#include "ui/ImageFade.h"
#include "ui/Subtitle.h"
#include "ui/Underline.h"

namespace ward {
namespace {

struct Feedback : ::testing::Test {
    hw::World world{Options()};
    static hw::WorldOptions Options() {
        hw::WorldOptions o;
        o.seed = 1;
        return o;
    }
    // The graphic is added before the component that looks for it, and configure runs before the
    // first frame, so values read at the start are already in place. On return that frame has
    // passed.
    template <class Graphic, class C>
    C& Make(hw::Color color, const std::function<void(C&)>& configure = {}) {
        hw::GameObject& go = world.CreateGameObject("Graphic");
        go.AddComponent<Graphic>().color = color;
        C& c = go.AddComponent<C>();
        if (configure) configure(c);
        world.Step();  // their graphic is found before the first frame
        return c;
    }
    void Run(double seconds, double frame = 1.0 / 60) {
        // Rounds to whole frames: 0.5 s in frames of 0.3 s is 1.67, which plus 0.5 truncates to 2
        // frames, or 0.6 s.
        world.Steps(static_cast<int>(seconds / frame + 0.5), frame);
    }
};

template <class G, class C>
G& GraphicOf(C& c) {
    return *c.template GetComponent<G>();
}

TEST_F(Feedback, ImageFadeInNearsOneLongBeforeItsTimeAndThenStopsWriting) {
    auto& fade = Make<hw::Image, ImageFade>({1, 0, 0, 0});
    hw::Image& image = GraphicOf<hw::Image>(fade);
    fade.FadeIn();
    Run(0.25);
    EXPECT_GT(image.color.a, 0.8f);  // far ahead of a straight line (0.25)
    Run(0.25);
    EXPECT_GT(image.color.a, 0.999f);
    Run(0.6);
    image.color.a = 0.5f;  // the fade is over: nothing writes any more
    Run(0.2);
    EXPECT_FLOAT_EQ(image.color.a, 0.5f);
    EXPECT_EQ(image.color.r, 1.0f);

    // Takes effect without a frame and leaves red, green and blue as they were.
    fade.SetAlpha(1);
    EXPECT_EQ(image.color, (hw::Color{1, 0, 0, 1}));
}

TEST_F(Feedback, ImageFadeOutUsesItsTime) {
    auto& fade = Make<hw::Image, ImageFade>({1, 0, 0, 1}, [](ImageFade& f) { f.time = 2; });
    hw::Image& image = GraphicOf<hw::Image>(fade);
    fade.FadeOut();
    Run(0.2);
    const float early = image.color.a;
    // 0.51 over 2 s; a 1 s fade would be down to 0.3 by now.
    EXPECT_GT(early, 0.45f);
    EXPECT_LT(early, 0.55f);
    Run(1.0);
    EXPECT_LT(image.color.a, 0.01f);
}

TEST_F(Feedback, ImageFadeStartFadesRunOutThenInAndTheLaterWritesLast) {
    struct Case {
        bool out, in;
        float near;
    };
    for (Case c : {Case{true, false, 0}, Case{false, true, 1}, Case{true, true, 1}}) {
        // The flags have to be set here, because the start fades are decided when the component
        // starts, within the frame that Make runs itself. Alpha begins at 0.5, so a fade in either
        // direction shows.
        auto& fade = Make<hw::Image, ImageFade>({1, 1, 1, 0.5f}, [&](ImageFade& f) {
            f.fadeOutOnStart = c.out;
            f.fadeInOnStart = c.in;
        });
        Run(1.0);
        EXPECT_NEAR(GraphicOf<hw::Image>(fade).color.a, c.near, 0.01f)
            << "out " << c.out << " in " << c.in;
    }
}

TEST_F(Feedback, EyesEndExactlyAtTheirAlphaEvenWithLongFrames) {
    struct Case {
        bool close;
        double frame;
    };
    // With frames of 0.45 s the first run is one frame, and two more bring it to 1.35 s. A late
    // frame steps past the end of the fade, so alpha has to be held at the limit for the exact
    // comparison to pass.
    for (Case c : {Case{true, 1.0 / 60}, Case{true, 0.3}, Case{true, 0.45}, Case{false, 0.3},
                   Case{false, 1.0 / 60}}) {
        auto& eyes = Make<hw::Image, Eyes>({0.1f, 0.2f, 0.3f, c.close ? 0.0f : 1.0f});
        hw::Image& image = GraphicOf<hw::Image>(eyes);
        c.close ? eyes.CloseEyes() : eyes.OpenEyes();
        Run(0.5, c.frame);
        EXPECT_GT(image.color.a, 0.0f);
        EXPECT_LT(image.color.a, 1.0f);
        Run(1.0, c.frame);
        EXPECT_EQ(image.color, (hw::Color{0.1f, 0.2f, 0.3f, c.close ? 1.0f : 0.0f}))
            << "close " << c.close << " frame " << c.frame;
    }
}

TEST_F(Feedback, EyesFadeAlphaHasNoExactEnd) {
    auto& eyes = Make<hw::Image, Eyes>({0, 0, 0, 0});
    eyes.FadeAlpha(0.5f, 1);
    Run(1.5);
    EXPECT_LT(GraphicOf<hw::Image>(eyes).color.a, 0.5f);
    EXPECT_GT(GraphicOf<hw::Image>(eyes).color.a, 0.48f);
    // After 1.5 s the fade is still a little below 0.5; a caller that needs the precise value sets
    // it directly.
    eyes.SetAlpha(0.5f);
    EXPECT_EQ(GraphicOf<hw::Image>(eyes).color.a, 0.5f);
}

TEST_F(Feedback, FadeToKeepsTheSpritesOwnColour) {
    auto& fadeTo = Make<hw::SpriteRenderer, FadeTo>({0.3f, 0.6f, 0.9f, 1},
                                                    [](FadeTo& f) { f.minAlpha = 0.2f; });
    hw::SpriteRenderer& sprite = GraphicOf<hw::SpriteRenderer>(fadeTo);
    fadeTo.StartRoutine(fadeTo.setMinAlpha());
    // Half a second is the middle of the way from 1 to 0.2, and (1 + 0.2) / 2 is 0.6, so this
    // change is a straight line.
    Run(0.5);
    EXPECT_NEAR(sprite.color.a, 0.6f, 0.02f);
    Run(0.6);
    EXPECT_NEAR(sprite.color.a, 0.2f, 0.02f);
    EXPECT_EQ(sprite.color.r, 0.3f);
    EXPECT_EQ(sprite.color.g, 0.6f);
    EXPECT_EQ(sprite.color.b, 0.9f);

    sprite.color = {1, 1, 1, 0};  // something else tinted it: FadeTo keeps its own colour
    fadeTo.StartRoutine(fadeTo.setMaxAlpha());
    Run(1.1);
    EXPECT_NEAR(sprite.color.a, 1.0f, 0.02f);
    EXPECT_EQ(sprite.color.r, 0.3f);

    fadeTo.StartRoutine(fadeTo.SetAlpha(0.4f));
    EXPECT_EQ(sprite.color, (hw::Color{0.3f, 0.6f, 0.9f, 0.4f}));
}

// Panel (image) with the caption below it, or the panel as a sibling of the caption.
struct PanelCase {
    const char* name;
    bool panelOnParent;
    friend void PrintTo(const PanelCase& c, std::ostream* os) { *os << c.name; }
};

class PanelTest : public ::testing::TestWithParam<PanelCase> {};

TEST_P(PanelTest, ShowAndHideEndExactlyWithThePanelInTheTextsColour) {
    hw::World world;
    hw::GameObject& root = world.CreateGameObject("Panel");
    hw::Image* panel = nullptr;
    if (GetParam().panelOnParent) {
        panel = &root.AddComponent<hw::Image>();
    } else {
        // Created before Back, so taking the first child regardless of its state would pick the
        // wrong image.
        hw::GameObject& hidden = world.CreateGameObject("Hidden", &root.transform());
        hidden.AddComponent<hw::Image>();
        hidden.SetActive(false);  // inactive children are not searched
        panel = &world.CreateGameObject("Back", &root.transform()).AddComponent<hw::Image>();
    }
    // Differs from the caption in all four channels, so equal colours later show that the text's
    // colour was copied over.
    panel->color = {0, 0, 0, 0.3f};
    hw::GameObject& caption = world.CreateGameObject("Caption", &root.transform());
    caption.AddComponent<hw::TextLabel>().color = {1, 0.9f, 0.2f, 0};
    auto& fade = caption.AddComponent<FadeTextAndPanel>();
    world.Step();

    fade.ShowtTxt(0.5f);
    // Fifteen frames are about half of the 0.5 s; sixteen more go just past its end, where alpha
    // must be exactly 1.
    world.Steps(15);
    const hw::TextLabel& text = *caption.GetComponent<hw::TextLabel>();
    EXPECT_GT(text.color.a, 0.3f);
    EXPECT_LT(text.color.a, 0.7f);
    EXPECT_EQ(panel->color, text.color);
    world.Steps(16);
    EXPECT_EQ(text.color, (hw::Color{1, 0.9f, 0.2f, 1}));
    EXPECT_EQ(panel->color, text.color);

    fade.HideTxt(0.25f);
    world.Steps(16);
    EXPECT_EQ(text.color.a, 0.0f);
    EXPECT_EQ(panel->color, text.color);
}

INSTANTIATE_TEST_SUITE_P(Panels, PanelTest,
                         ::testing::Values(PanelCase{"OnTheParent", true},
                                           PanelCase{"FirstActiveChild", false}),
                         [](const ::testing::TestParamInfo<PanelCase>& p) {
                             // The names become part of the test names, so they may hold letters,
                             // digits and underscores but no spaces.
                             return std::string(p.param.name);
                         });

TEST_F(Feedback, ASubtitleFadesInHoldsAndGoes) {
    auto& subtitle = Make<hw::TextLabel, Subtitle>({1, 0, 0, 1});
    hw::TextLabel& label = GraphicOf<hw::TextLabel>(subtitle);
    subtitle.NewSubtitle("The door is locked.");
    EXPECT_EQ(label.text, "The door is locked.");
    EXPECT_EQ(label.color, (hw::Color{1, 1, 1, 0}));
    // 0.425 is half of the 0.85 at which the line holds, so the fade in takes about 0.6 s.
    Run(0.3);
    EXPECT_NEAR(label.color.a, 0.425f, 0.03f);
    Run(0.4);
    EXPECT_NEAR(label.color.a, 0.85f, 0.03f);
    Run(2.8);
    EXPECT_NEAR(label.color.a, 0.85f, 0.03f);  // 3.5 s after posting
    Run(0.4);
    EXPECT_LT(label.color.a, 0.6f);
    Run(0.35);
    EXPECT_EQ(label.color, (hw::Color{1, 1, 1, 0}));  // gone at 4.2 s
}

TEST_F(Feedback, ANewSubtitleReplacesTheCurrentOneAtOnce) {
    auto& subtitle = Make<hw::TextLabel, Subtitle>(hw::Color::white());
    hw::TextLabel& label = GraphicOf<hw::TextLabel>(subtitle);
    subtitle.NewSubtitle("first");
    Run(2.0);
    // Posted at 2.0 s, while the first line is holding. The first line's fade must be stopped
    // here, or it would go on writing to the same label.
    subtitle.NewSubtitle("second");
    EXPECT_EQ(label.text, "second");
    EXPECT_EQ(label.color.a, 0.0f);
    Run(0.3);
    EXPECT_NEAR(label.color.a, 0.425f, 0.03f);
    Run(2.5);  // 4.8 s after the first line: it would have gone, the second stays
    EXPECT_NEAR(label.color.a, 0.85f, 0.03f);
    Run(1.5);
    EXPECT_EQ(label.color.a, 0.0f);
}

TEST_F(Feedback, UnderlineNamesTheObjectInView) {
    auto& underline = Make<hw::TextLabel, Underline>(hw::Color::white());
    hw::TextLabel& label = GraphicOf<hw::TextLabel>(underline);
    underline.UpdateText("Kitchen door");
    // Hiding turns the label off and keeps its text, so showing it again needs no new text.
    underline.HideText();
    EXPECT_EQ(label.text, "Kitchen door");
    EXPECT_FALSE(label.enabled());
    underline.ShowText();
    EXPECT_TRUE(label.enabled());
}

}  // namespace
}  // namespace ward
