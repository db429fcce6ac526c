#pragma once
// Fits the board to the screen it is played on. Phones come from 9:16 to
// 9:20 and tablets are wider still, while the UI keeps a bar at the top (the
// money and the income) and one at the bottom (the tap hint and the cards):
// the board belongs in the space between them, filling it on every shape.
//
// The lines are spread over the height there is, from their authored
// spacing up to a limit (a tall phone gets airy rows, a short one keeps them
// close), and the game camera, keeping its tilt and its distance to the
// board, is moved and zoomed until the whole board - the dollar marks on the
// left, the multiplier points on the right, the payout text lane over the top
// line, the tray at the bottom and whatever the level keeps below it (the
// production line, which moves with the tray) - fills the space, centred in it. That runs when the level
// starts and again whenever the screen's size or safe area changes (a turned phone, a resized window), never
// in a frame where nothing changed.

#include "platform/math/Rect.h"
#include "platform/math/Vec3.h"
#include "platform/object/Object.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/Component.h"
#include "platform/scene/TransformRef.h"

#include <vector>

/// Spreads the lines and points the game camera so the board fills the screen between the UI bars.
class BoardFraming : public orbisk::Component {
public:
    // Authored.
    /// The game camera; it keeps its tilt and its distance to the board, the framing sets its
    /// place and field of view.
    orbisk::Ref<orbisk::Camera> camera;
    /// The lines, top first: the framing sets their z and keeps their x and y.
    std::vector<orbisk::TransformRef> lines;
    /// The spawn tray, `trayGap` below the last line.
    orbisk::TransformRef tray;
    /// What keeps its distance to the tray as the tray moves (the production line below it).
    std::vector<orbisk::TransformRef> withTray;
    /// UI elements the board stays below (their lower edges) and above (their upper edges).
    std::vector<orbisk::TransformRef> above;
    std::vector<orbisk::TransformRef> below;
    /// World z of the top line; the others go down from it.
    float topZ = 4;
    /// The spacing of the lines may grow from the first to the second to fill the height.
    float minLineSpacing = 1.6f;
    float maxLineSpacing = 1.6f;
    /// From the last line to the tray at the least spacing; it grows with the spacing.
    float trayGap = 2.2f;
    /// What must show around the lines and the tray: x from `left` to `right`, `back` behind the
    /// top line, `front` in front of the tray, and everything up to `height` above the board.
    float left = -4, right = 4, back = 1, front = 1, height = 1;
    /// Room kept between the board and the UI or the screen's edges, in UI canvas units.
    float margin = 24;

    /// Lays the board out for the screen as it is now.
    void Fit();
    /// The line spacing of the last fit.
    float LineSpacing() const { return spacing_; }
    /// The part of the screen (pixels, y down) the last fit filled: between the bars, inside the safe area.
    orbisk::Rect Space() const { return space_; }

    void OnStart() override;
    /// Fits again when the screen's size or safe area changed since the last fit.
    void OnLateUpdate() override;

private:
    /// The board's box on the screen after framing.
    struct ScreenBox {
        float left = 0, top = 0, right = 0, bottom = 0;
        float Width() const { return right - left; }
        float Height() const { return bottom - top; }
    };

    /// The screen between the UI bars, inside the safe area, less the margins.
    orbisk::Rect FindSpace() const;
    /// Points the camera so that the board, its lines `spacing` apart, fills `space` as far as
    /// the narrower of width and height allows, centred; returns where the board then is.
    ScreenBox FrameCamera(float spacing, const orbisk::Rect& space);
    /// The board's corners projected by the camera as it stands.
    ScreenBox Project(float spacing) const;
    void PlaceLines(float spacing);
    /// Notes where the tray and what moves with it stand as authored (before the first fit).
    void NoteAuthoredPlaces();
    /// z of the tray's slots when the lines are `spacing` apart.
    float TrayZ(float spacing) const;

    float spacing_ = 0;
    float distance_ = 45;
    orbisk::Rect space_;
    bool fitted_ = false;
    int screenWidth_ = 0;
    int screenHeight_ = 0;
    orbisk::SafeInsets insets_;
    /// How far below (or above) the tray each of `withTray` stood as authored.
    std::vector<float> withTrayOffsets_;
};
