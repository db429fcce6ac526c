#pragma once
// What the player's fingers, mouse and keyboard did, frame by frame.
//
// The game plays with one finger: the primary pointer is the first finger
// that touched an empty screen, or the left mouse button on a desktop. The
// window, the web page and the headless runner feed events here as they
// come, between frames; at the start of each frame the engine turns what
// came in since the last one into this frame's picture. The "went down" and
// "went up" flags therefore hold for exactly one frame, and a tap so quick
// that press and release land between the same two frames still reports
// both (held stays false then).
//
// Positions are screen pixels from the top-left corner, y down, the same
// space as Camera::ScreenPointToRay and the UI hit test.

#include "platform/input/Key.h"
#include "platform/math/Vec2.h"

#include <array>
#include <bitset>
#include <cstdint>

namespace orbisk {

/// Primary pointer, touch count and keys, as seen by the current frame.
class Input {
public:
    /// Most fingers tracked at once; more are ignored (phones report ten at most).
    static constexpr int kMaxTouches = 10;

    // ---- What the game reads during a frame ----

    /// The primary pointer went down since the previous frame.
    bool PointerWentDown() const { return wentDown_; }
    /// The primary pointer is down now.
    bool PointerHeld() const { return held_; }
    /// The primary pointer went up since the previous frame.
    bool PointerWentUp() const { return wentUp_; }
    /// Last known screen position of the primary pointer.
    Vec2 PointerPosition() const { return position_; }
    /// Fingers on the screen (a held mouse button counts as one).
    int TouchCount() const { return touchCount_; }
    /// The key went down since the previous frame.
    bool KeyWentDown(Key key) const { return keyWentDown_.test(Index(key)); }
    /// The key is down now.
    bool KeyHeld(Key key) const { return keyHeld_.test(Index(key)); }
    /// A UI element took the press of this gesture (a button pressed, a panel over the board):
    /// the world below leaves the press, and the hold and release that follow it, alone.
    bool PressClaimed() const { return claimed_; }
    /// Called by the UI element that takes this frame's press; holds until the next press.
    void ClaimPress() { claimed_ = true; }

    // ---- Events from the window, page or script, between frames ----

    /// The mouse button (or a scripted pointer) went down at `screen`.
    void OnPointerDown(Vec2 screen);
    /// The mouse (or scripted pointer) moved to `screen`.
    void OnPointerMove(Vec2 screen);
    /// The mouse button (or scripted pointer) went up at `screen`.
    void OnPointerUp(Vec2 screen);
    /// Finger `id` touched the screen at `screen`.
    void OnTouchStart(std::int64_t id, Vec2 screen);
    /// Finger `id` moved to `screen`.
    void OnTouchMove(std::int64_t id, Vec2 screen);
    /// Finger `id` left the screen (or the touch was cancelled) at `screen`.
    void OnTouchEnd(std::int64_t id, Vec2 screen);
    /// The window lost focus: every finger, button and key counts as released.
    void ReleaseAll();
    /// Key went down (auto-repeat presses are fine: they change nothing while held).
    void OnKeyDown(Key key);
    /// Key went up.
    void OnKeyUp(Key key);

    /// Publishes what came in since the last frame; the engine calls it first thing in a frame.
    void BeginFrame();

private:
    static std::size_t Index(Key key) { return static_cast<std::size_t>(key); }
    int FindTouch(std::int64_t id) const;
    int LiveTouchCount() const;

    // This frame's picture.
    bool wentDown_ = false;
    bool wentUp_ = false;
    bool held_ = false;
    Vec2 position_;
    int touchCount_ = 0;
    std::bitset<kKeyCount> keyWentDown_;
    std::bitset<kKeyCount> keyHeld_;
    bool claimed_ = false;

    // What came in since the last BeginFrame.
    bool pendingDown_ = false;
    bool pendingUp_ = false;
    bool liveHeld_ = false;
    bool mouseHeld_ = false;
    Vec2 livePosition_;
    std::bitset<kKeyCount> pendingKeyDown_;
    std::bitset<kKeyCount> liveKeyHeld_;

    struct Touch {
        std::int64_t id = 0;
        bool active = false;
    };
    std::array<Touch, kMaxTouches> touches_{};
    // The finger that drives the primary pointer; -1 when none does.
    int primaryTouch_ = -1;
};

} // namespace orbisk
