#include "app/GameScenes.h"
#include "board/BoardFraming.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiRect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace orbisk::testing {
namespace {

// The game camera over five lines and a tray, between a bar at the top of a
// UI canvas (the money) and one at the bottom (the cards), as the level has them.
class FramingRig {
public:
    FramingRig() {
        Scene& scene = engine.GetScene();
        camera = &AddBoardCamera(scene);
        SceneObject& ui = scene.CreateObject("UI");
        ui.AddComponent<UiCanvas>();
        SceneObject& top = Bar(ui, "Top", {0.5f, 1.0f}, {0, -130});
        SceneObject& bottom = Bar(ui, "Bottom", {0.5f, 0.0f}, {0, 200});
        SceneObject& board = scene.CreateObject("Board");
        framing = &scene.CreateObject("Framing").AddComponent<BoardFraming>();
        framing->camera = camera;
        for (int i = 0; i < 5; ++i) framing->lines.emplace_back(scene.CreateObject("Line", &board));
        framing->tray = &scene.CreateObject("Tray", &board);
        framing->above.emplace_back(top);
        framing->below.emplace_back(bottom);
        framing->minLineSpacing = 2.0f;
        framing->maxLineSpacing = 3.2f;
        framing->trayGap = 1.9f;
        framing->left = -4.4f;
        framing->right = 4.4f;
        framing->back = 1.0f;
        framing->front = 0.6f;
        framing->height = 2.5f;
    }

    // Where the board's box is on the screen now, as the framing sees it.
    Rect BoardOnScreen() const {
        const float spacing = framing->LineSpacing();
        const float low = framing->topZ - 4 * spacing - framing->trayGap * spacing / framing->minLineSpacing -
                          framing->front;
        float l = 1e9f, t = 1e9f, r = -1e9f, b = -1e9f;
        for (float x : {framing->left, framing->right})
            for (float y : {0.0f, framing->height})
                for (float z : {low, framing->topZ + framing->back}) {
                    const Vec3 p = camera->WorldToScreenPoint({x, y, z});
                    l = std::min(l, p.x), r = std::max(r, p.x), t = std::min(t, p.y), b = std::max(b, p.y);
                }
        return {l, t, r - l, b - t};
    }

    float CameraDistance() const {
        const Transform& t = camera->GetTransform();
        return -t.Position().y / t.Forward().y;
    }

    Engine engine;
    Camera* camera = nullptr;
    BoardFraming* framing = nullptr;

private:
    SceneObject& Bar(SceneObject& canvas, const char* name, Vec2 anchor, Vec2 at) {
        SceneObject& o = engine.GetScene().CreateObject(name, &canvas);
        o.AddComponent<UiRect>().AnchorAt(anchor, {900, 160});
        o.GetTransform().SetLocalPosition({at.x, at.y, 0});
        return o;
    }
};

TEST(BoardFraming, TheBoardFillsTheSpaceBetweenTheBarsOnEveryPortraitShape) {
    struct Case {
        int width, height; // device pixels
    };
    // 320x568 and 390x844 phones, a 430x932 phone, a 768x1024 tablet, a wide desktop window.
    const Case cases[] = {{640, 1136}, {1170, 2532}, {1290, 2796}, {1536, 2048}, {1600, 900}};
    float lastSpacing = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
        FramingRig rig;
        rig.engine.GetScreen().SetSize(c.width, c.height);
        rig.engine.Frame(1.0f / 60);
        const Rect space = rig.framing->Space();
        const Rect board = rig.BoardOnScreen();
        // Inside the space, centred, and touching it on the side that binds.
        constexpr float kPixel = 1.5f;
        EXPECT_GE(board.x, space.x - kPixel);
        EXPECT_GE(board.y, space.y - kPixel);
        EXPECT_LE(board.x + board.width, space.x + space.width + kPixel);
        EXPECT_LE(board.y + board.height, space.y + space.height + kPixel);
        EXPECT_NEAR(board.Center().x, space.Center().x, kPixel);
        EXPECT_NEAR(board.Center().y, space.Center().y, kPixel);
        const float fill = std::max(board.width / space.width, board.height / space.height);
        EXPECT_NEAR(fill, 1.0f, 0.01f);
        // The lines stand evenly, top first, within the allowed spacing.
        const float spacing = rig.framing->LineSpacing();
        EXPECT_GE(spacing, rig.framing->minLineSpacing);
        EXPECT_LE(spacing, rig.framing->maxLineSpacing);
        for (std::size_t i = 0; i < rig.framing->lines.size(); ++i)
            EXPECT_NEAR(rig.framing->lines[i]->Position().z,
                        rig.framing->topZ - static_cast<float>(i) * spacing, 1e-4f);
        // Phones from 9:16 to 9:19.5 get airier lines the taller they are.
        if (c.width < c.height && c.height * 9 > c.width * 16) {
            EXPECT_GE(spacing, lastSpacing);
        }
        lastSpacing = spacing;
        // The camera keeps its distance: a carried piece must float well above the board.
        EXPECT_NEAR(rig.CameraDistance(), 45.0f, 0.01f);
    }
}

TEST(BoardFraming, ATurnedOrNotchedScreenIsFittedAgainOnTheNextFrameOnly) {
    FramingRig rig;
    Screen& screen = rig.engine.GetScreen();
    screen.SetSize(1170, 2532);
    rig.engine.Frame(1.0f / 60);
    const Rect plain = rig.framing->Space();
    const Vec3 where = rig.camera->GetTransform().Position();
    rig.engine.Frame(1.0f / 60);
    EXPECT_EQ(rig.camera->GetTransform().Position(), where) << "nothing changed, nothing moves";

    // A notch and a home indicator push the bars, and so the board, inwards.
    screen.SetInsets({141, 102, 0, 0});
    rig.engine.Frame(1.0f / 60);
    const Rect notched = rig.framing->Space();
    EXPECT_NEAR(notched.y, plain.y + 141, 1.0f);
    EXPECT_NEAR(notched.y + notched.height, plain.y + plain.height - 102, 1.0f);
    const Rect board = rig.BoardOnScreen();
    EXPECT_GE(board.y, notched.y - 1.5f);
    EXPECT_LE(board.y + board.height, notched.y + notched.height + 1.5f);
}

} // namespace
} // namespace orbisk::testing
