#include "platform/engine/Engine.h"
#include "platform/text/TextLabel.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"

#include <gtest/gtest.h>

namespace orbisk {
namespace {

// A canvas with the pieces a game screen has: a top bar stretched across,
// a button in the bottom-right corner, a centred panel with a child.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneObject& root = scene.CreateObject("Canvas");
        canvas = &root.AddComponent<UiCanvas>();
        topBar = &Element("TopBar", &root, [](UiRect& r) {
            r.anchorMin = {0, 1};
            r.anchorMax = {1, 1};
            r.pivot = {0.5f, 1};
            r.sizeDelta = {-40, 200}; // 20 units in from each side, 200 tall
        });
        button = &Element("Button", &root, [](UiRect& r) {
            r.AnchorAt({1, 0}, {300, 120});
            r.pivot = {1, 0};
        });
        button->GetTransform().SetLocalPosition({-30, 30, 0});
        button->GetComponent<UiImage>()->cornerRadius = 60;
        panel = &Element("Panel", &root, [](UiRect& r) { r.AnchorAt({0.5f, 0.5f}, {600, 400}); });
        inner = &Element("Inner", panel, [](UiRect& r) { r.Stretch(50); });
    }
    template<class Setup>
    SceneObject& Element(const char* name, SceneObject* parent, Setup setup) {
        SceneObject& o = scene.CreateObject(name, parent);
        setup(o.AddComponent<UiRect>());
        o.AddComponent<UiImage>();
        return o;
    }

    Engine engine;
    Scene& scene = engine.GetScene();
    UiCanvas* canvas = nullptr;
    SceneObject *topBar = nullptr, *button = nullptr, *panel = nullptr, *inner = nullptr;
};

TEST_F(UiTest, AnchorsFollowTheScreenAt9By16And9By19Point5) {
    struct Case {
        int width, height;
        float scale, canvasHeight;
    };
    const Case cases[] = {{1080, 1920, 1.0f, 1920},
                          {540, 960, 0.5f, 1920},
                          {1080, 2340, 1.0f, 2340},
                          {540, 1170, 0.5f, 2340},
                          {1920, 1080, 1080.0f / 1920, 1920}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        engine.GetScreen().SetSize(c.width, c.height);
        EXPECT_FLOAT_EQ(canvas->ScaleFactor(), c.scale);
        const Vec2 size = canvas->Size();
        EXPECT_NEAR(size.y, c.canvasHeight, 1e-2f);
        EXPECT_EQ(canvas->RectOf(*topBar), (Rect{20, size.y - 200, size.x - 40, 200}));
        EXPECT_EQ(canvas->RectOf(*button), (Rect{size.x - 330, 30, 300, 120}));
        EXPECT_EQ(canvas->RectOf(*panel), (Rect{size.x / 2 - 300, size.y / 2 - 200, 600, 400}));
        EXPECT_EQ(canvas->RectOf(*inner), (Rect{size.x / 2 - 250, size.y / 2 - 150, 500, 300}));
        // The bar's top edge is the screen's top edge, the button keeps 30 units from the corner.
        EXPECT_NEAR(canvas->CanvasToScreen({0, size.y}).y, 0, 1e-3f);
        const Vec2 corner = canvas->CanvasToScreen({size.x - 30, 30});
        EXPECT_NEAR(corner.x, static_cast<float>(c.width) - 30 * c.scale, 1e-2f);
        EXPECT_NEAR(corner.y, static_cast<float>(c.height) - 30 * c.scale, 1e-2f);
    }
}

TEST_F(UiTest, ElementsKeepInsideTheSafeAreaOfANotchedPhone) {
    // 1080 x 2340 pixels at scale 1: a 132-pixel notch on top, a 102-pixel home indicator below.
    engine.GetScreen().SetSize(1080, 2340);
    engine.GetScreen().SetInsets({132, 102, 0, 0});
    EXPECT_EQ(canvas->RectOf(*topBar), (Rect{20, 2340 - 132 - 200, 1040, 200}));
    EXPECT_EQ(canvas->RectOf(*button), (Rect{1080 - 330, 102 + 30, 300, 120}));
    EXPECT_EQ(canvas->RectOf(*panel), (Rect{540 - 300, 102 + (2340 - 234) / 2.0f - 200, 600, 400}));
    // A tap at the button's new place hits it; the old place is now under the home indicator.
    EXPECT_TRUE(canvas->IsPointerOverUi({1080 - 180, 2340 - 102 - 90}));
    EXPECT_FALSE(canvas->IsPointerOverUi({1080 - 180, 2340 - 40}));
    canvas->keepInSafeArea = false;
    EXPECT_EQ(canvas->RectOf(*topBar), (Rect{20, 2340 - 200, 1040, 200}));
    // Insets larger than the screen leave an empty box, never a negative one.
    canvas->keepInSafeArea = true;
    engine.GetScreen().SetInsets({2000, 2000, -5, 0});
    EXPECT_EQ(canvas->LayoutBox(), (Rect{0, 2000, 1080, 0}));
}

TEST_F(UiTest, ScaleActsAboutThePivotAndCarriesToChildren) {
    engine.GetScreen().SetSize(1080, 1920);
    panel->GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    EXPECT_EQ(canvas->RectOf(*panel), (Rect{540 - 150, 960 - 100, 300, 200}));
    EXPECT_EQ(canvas->RectOf(*inner), (Rect{540 - 125, 960 - 75, 250, 150}));
    button->GetTransform().SetLocalScale({2, 2, 1});
    EXPECT_EQ(canvas->RectOf(*button), (Rect{1080 - 30 - 600, 30, 600, 240}))
        << "the bottom-right pivot stays put";
}

TEST_F(UiTest, HitTestUsesScreenPixelsRoundedCornersAndGroups) {
    engine.GetScreen().SetSize(540, 960); // half scale: canvas units are two pixels... half a pixel each
    // Button: canvas x 750..1050, y 30..150 -> screen x 375..525, y 885..945.
    struct Case {
        Vec2 screen;
        bool over;
    };
    const Case cases[] = {{{450, 915}, true},  // middle of the button
                          {{376, 886}, false}, // inside the box but outside the rounded corner
                          {{380, 915}, true},  // left edge, middle height: the round end still covers it
                          {{270, 480}, true},  // panel centre
                          {{10, 480}, false},  // empty screen beside the panel
                          {{270, 5}, true}};   // top bar
    for (const Case& c : cases)
        EXPECT_EQ(IsPointerOverUi(scene, c.screen), c.over) << c.screen.x << "," << c.screen.y;

    panel->AddComponent<UiGroup>().blocksRaycasts = false;
    EXPECT_FALSE(IsPointerOverUi(scene, {270, 480})) << "a group that lets taps through covers its children";
    topBar->GetComponent<UiImage>()->raycastTarget = false;
    EXPECT_FALSE(IsPointerOverUi(scene, {270, 5}));
    button->SetActive(false);
    EXPECT_FALSE(IsPointerOverUi(scene, {450, 915}));
}

TEST_F(UiTest, GroupAlphaMultipliesDownTheTree) {
    panel->AddComponent<UiGroup>().alpha = 0.5f;
    inner->AddComponent<UiGroup>().SetAlpha(0.5f);
    float panelAlpha = -1, innerAlpha = -1, buttonAlpha = -1;
    canvas->ForEachElement([&](const UiElement& e) {
        if (&e.object == panel) panelAlpha = e.alpha;
        if (&e.object == inner) innerAlpha = e.alpha;
        if (&e.object == button) buttonAlpha = e.alpha;
    });
    EXPECT_FLOAT_EQ(panelAlpha, 0.5f);
    EXPECT_FLOAT_EQ(innerAlpha, 0.25f);
    EXPECT_FLOAT_EQ(buttonAlpha, 1.0f);
}

// Counts the presses of a button.
class PressCounter : public Component {
public:
    void Pressed() { ++presses; }
    int presses = 0;
};

// A panel on a canvas drawn above (its dimmed backdrop over the whole screen)
// takes the presses meant for it; the buttons it covers must not fire.
TEST_F(UiTest, ACanvasAboveTakesThePressesOfTheButtonsItCovers) {
    struct Case {
        const char* what;
        int coverOrder;
        bool coverShown;
        int presses;
    };
    const Case cases[] = {{"a backdrop drawn above", 1, true, 0},
                          {"the backdrop closed", 1, false, 1},
                          {"a backdrop drawn below", -1, true, 1}};
    engine.GetScreen().SetSize(1080, 1920);
    auto& counter = button->AddComponent<PressCounter>();
    button->AddComponent<UiButton>().onClick.Add(Callback::Of<&PressCounter::Pressed>(counter));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject& cover = scene.CreateObject("Cover");
        cover.AddComponent<UiCanvas>().sortingOrder = c.coverOrder;
        Element("Backdrop", &cover, [](UiRect& r) { r.Stretch(); });
        cover.SetActive(c.coverShown);
        counter.presses = 0;
        engine.Frame(1.0f / 60);
        engine.GetInput().OnPointerDown({900, 1830}); // the middle of the button
        engine.Frame(1.0f / 60);
        engine.GetInput().OnPointerUp({900, 1830});
        engine.Frame(1.0f / 60);
        EXPECT_EQ(counter.presses, c.presses);
        scene.Destroy(cover);
    }
}

TEST_F(UiTest, LabelsLayOutInTheirRectEvenHeadless) {
    TextLabel& label = inner->AddComponent<TextLabel>("1234567");
    label.settings.autoSize = true;
    label.settings.maxFontSize = 1000;
    engine.Frame(1.0f / 60);
    EXPECT_EQ(label.settings.box, (Vec2{500, 300}));
    ASSERT_GT(label.FontSizeUsed(), 0) << "the build's fonts are there";
    EXPECT_NEAR(label.Layout().Size().x, 500, 1.0f) << "seven digits fill the width of the inner box";
}

TEST_F(UiTest, TheCanvasSeesElementsAndComponentsAddedMovedOrDestroyedAfterItsFirstWalk) {
    engine.GetScreen().SetSize(1080, 1920);
    engine.Frame(1.0f / 60); // the canvas has found its elements
    SceneObject& badge = Element("Badge", panel, [](UiRect& r) { r.Stretch(100); });
    EXPECT_EQ(canvas->RectOf(badge), (Rect{540 - 200, 960 - 100, 400, 200})) << "a new element";
    TextLabel& label = badge.AddComponent<TextLabel>("7");
    engine.Frame(1.0f / 60);
    EXPECT_EQ(label.settings.box, (Vec2{400, 200})) << "a component added to an element already found";
    badge.GetTransform().SetParent(&inner->GetTransform(), false);
    EXPECT_EQ(canvas->RectOf(badge), (Rect{540 - 150, 960 - 50, 300, 100})) << "moved under another parent";
    badge.GetTransform().SetParent(nullptr, false);
    EXPECT_EQ(canvas->RectOf(badge), Rect{}) << "moved off the canvas";
    scene.Destroy(*inner);
    EXPECT_EQ(canvas->RectOf(*inner), Rect{});
    EXPECT_EQ(canvas->RectOf(*panel), (Rect{540 - 300, 960 - 200, 600, 400}));
}

// Counts its presses and opens a sheet with each.
struct Opener : Component {
    void Hit() {
        ++hits;
        if (opens) opens->SetActive(true);
    }
    int hits = 0;
    SceneObject* opens = nullptr;
};

// A press that opens a sheet is not also a press on the sheet's button under the same finger,
// on its first showing or any later one.
TEST_F(UiTest, AButtonThatAppearsWithAPressDoesNotTakeThatPress) {
    auto& opener = button->AddComponent<Opener>();
    button->AddComponent<UiButton>().onClick.Add(Callback::Of<&Opener::Hit>(opener));
    SceneObject& top = scene.CreateObject("Top");
    top.AddComponent<UiCanvas>().sortingOrder = 1;
    SceneObject& sheet = Element("Sheet", &top, [](UiRect& r) { r.AnchorAt({1, 0}, {500, 300}); });
    auto& onSheet = sheet.AddComponent<Opener>();
    sheet.AddComponent<UiButton>().onClick.Add(Callback::Of<&Opener::Hit>(onSheet));
    sheet.SetActive(false);
    opener.opens = &sheet;
    engine.Frame(1.0f / 60);

    const Vec2 onButton = canvas->CanvasToScreen(canvas->RectOf(*button).Center());
    auto press = [&] {
        engine.GetInput().OnPointerDown(onButton);
        engine.Frame(1.0f / 60);
        engine.GetInput().OnPointerUp(onButton);
        engine.Frame(1.0f / 60);
    };
    press();
    EXPECT_EQ(opener.hits, 1);
    EXPECT_EQ(onSheet.hits, 0) << "the sheet opened by this press does not take it too";
    press();
    EXPECT_EQ(onSheet.hits, 1) << "the next press is the sheet's";
    sheet.SetActive(false);
    press();
    EXPECT_EQ(opener.hits, 2);
    EXPECT_EQ(onSheet.hits, 1) << "shown again, already started, it waits once more";
}

// Hides an object when pressed, as a panel's close button does.
struct Closer : Component {
    void Hit() {
        ++hits;
        if (closes) closes->SetActive(false);
    }
    int hits = 0;
    SceneObject* closes = nullptr;
};

// A button drawn smaller than a fingertip takes a press within the touch target's square around
// its centre (44 points: 132 pixels at three a point), but never one on another button. Laid out as
// a settings sheet: a dim backdrop that closes it, a card over the backdrop, the buttons on the card.
TEST_F(UiTest, ASmallButtonTakesAPressWithinAFingertipOfItsCentre) {
    engine.GetScreen().SetSize(1080, 1920);
    engine.GetScreen().SetPixelsPerPoint(3);
    SceneObject& sheet = scene.CreateObject("Sheet");
    sheet.AddComponent<UiCanvas>().sortingOrder = 1;
    auto makeButton = [&](const char* name, SceneObject& on, Vec2 size, Vec2 at) -> Closer& {
        SceneObject& o = Element(name, &on, [size](UiRect& r) { r.AnchorAt({0.5f, 0.5f}, size); });
        o.GetTransform().SetLocalPosition({at.x, at.y, 0});
        auto& hits = o.AddComponent<Closer>();
        o.AddComponent<UiButton>().onClick.Add(Callback::Of<&Closer::Hit>(hits));
        return hits;
    };
    Closer& backdrop = makeButton("Backdrop", sheet, {1080, 1920}, {0, 0});
    SceneObject& card = Element("Card", &sheet, [](UiRect& r) { r.AnchorAt({0.5f, 0.5f}, {1000, 1400}); });
    // A switch 110 units tall (a 132-unit target: 11 more above and below), a button close below
    // it, and a big button that needs no help.
    Closer& small = makeButton("Switch", card, {200, 110}, {0, 0});
    Closer& below = makeButton("Below", card, {200, 110}, {0, -100});
    Closer& big = makeButton("Big", card, {300, 300}, {0, 400});
    struct Case {
        const char* what;
        Vec2 offset; // from the switch's centre, canvas units (y up)
        int small, below, big, backdrop;
    };
    const Case cases[] = {
        {"the switch's centre", {0, 0}, 1, 0, 0, 0},
        {"a fingertip above its top edge", {0, 65}, 1, 0, 0, 0},
        {"past the fingertip's square, on the card", {0, 68}, 0, 0, 0, 0},
        {"beside it: wide enough already", {105, 0}, 0, 0, 0, 0},
        {"within its fingertip but on the button below", {0, -60}, 0, 1, 0, 0},
        {"just past the big button's edge", {0, 400 + 155}, 0, 0, 0, 0},
        {"the dim backdrop beside the card", {-520, 0}, 0, 0, 0, 1},
    };
    engine.Frame(1.0f / 60);
    UiCanvas& on = *sheet.GetComponent<UiCanvas>();
    const Vec2 centre = on.RectOf(*scene.Find("Switch")).Center();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        small.hits = below.hits = big.hits = backdrop.hits = 0;
        const Vec2 at = on.CanvasToScreen(centre + c.offset);
        engine.GetInput().OnPointerDown(at);
        engine.Frame(1.0f / 60);
        engine.GetInput().OnPointerUp(at);
        engine.Frame(1.0f / 60);
        EXPECT_EQ(small.hits, c.small);
        EXPECT_EQ(below.hits, c.below);
        EXPECT_EQ(big.hits, c.big);
        EXPECT_EQ(backdrop.hits, c.backdrop);
    }
}

// A card squeezes when bought and swells when refused: a quick second tap just inside the edge it
// rests at still presses it, and one just outside does not, whatever its scale of the moment.
TEST_F(UiTest, AButtonTakesPressesWhereItRestsWhileItsFeedbackScalesIt) {
    engine.GetScreen().SetSize(1080, 1920);
    auto& counter = button->AddComponent<PressCounter>();
    button->AddComponent<UiButton>().onClick.Add(Callback::Of<&PressCounter::Pressed>(counter));
    engine.Frame(1.0f / 60);
    const Rect rest = canvas->RectOf(*button); // 300 x 120, its pivot at its lower right corner
    for (const float scale : {1.0f, 0.9f, 1.1f}) {
        SCOPED_TRACE(scale);
        button->GetTransform().SetLocalScale({scale, scale, 1});
        for (const auto& [offset, presses] : {std::pair{3.0f, 1}, std::pair{-3.0f, 0}}) {
            counter.presses = 0;
            const Vec2 at = canvas->CanvasToScreen({rest.x + offset, rest.y + rest.height / 2});
            engine.GetInput().OnPointerDown(at);
            engine.Frame(1.0f / 60);
            engine.GetInput().OnPointerUp(at);
            engine.Frame(1.0f / 60);
            EXPECT_EQ(counter.presses, presses)
                << (offset > 0 ? "inside" : "outside") << " its resting left edge";
        }
    }
}

// A press that closes a panel is not also a press on the button the panel covered, though that one
// looks at the press after the panel has gone.
TEST_F(UiTest, APressThatClosesAPanelIsNotAlsoAPressOnWhatItCovered) {
    engine.GetScreen().SetSize(1080, 1920);
    SceneObject& top = scene.CreateObject("Top");
    top.AddComponent<UiCanvas>().sortingOrder = 1;
    SceneObject& close = Element("Close", &top, [](UiRect& r) { r.AnchorAt({1, 0}, {500, 300}); });
    auto& closer = close.AddComponent<Closer>();
    closer.closes = &top;
    close.AddComponent<UiButton>().onClick.Add(Callback::Of<&Closer::Hit>(closer));
    // Made after the panel's button, so it runs after it in the frame of the press.
    SceneObject& under = Element("Under", scene.Find("Canvas"), [](UiRect& r) {
        r.AnchorAt({1, 0}, {500, 300});
    });
    auto& covered = under.AddComponent<PressCounter>();
    under.AddComponent<UiButton>().onClick.Add(Callback::Of<&PressCounter::Pressed>(covered));
    engine.Frame(1.0f / 60);

    const Vec2 at = canvas->CanvasToScreen(canvas->RectOf(under).Center());
    engine.GetInput().OnPointerDown(at);
    engine.Frame(1.0f / 60);
    engine.GetInput().OnPointerUp(at);
    engine.Frame(1.0f / 60);
    EXPECT_EQ(closer.hits, 1);
    EXPECT_FALSE(top.ActiveSelf());
    EXPECT_EQ(covered.presses, 0) << "the press closed the panel; it did not reach what lay under it";
}

} // namespace
} // namespace orbisk
