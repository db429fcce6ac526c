/*
 * Merges mouse, touch and key events into one pointer and one key set that stay steady for a
 * frame. The event handlers change only live and pending state; BeginFrame copies it into the
 * frame's values and clears the pending edges, so an event counts from the next BeginFrame on.
 * primaryTouch_ is the slot of the finger driving the pointer, or -1 when none does.
 */
#include "platform/input/Input.h"

namespace orbisk {

void Input::OnPointerDown(Vec2 screen) {
    livePosition_ = screen;
    mouseHeld_ = true;
    // A pointer already held gets no second press, but mouseHeld_ stays noted for OnTouchEnd.
    if (liveHeld_) return;
    liveHeld_ = true;
    pendingDown_ = true;
}

void Input::OnPointerMove(Vec2 screen) {
    // With a finger driving the pointer, a stray mouse move must not drag it.
    if (primaryTouch_ < 0) livePosition_ = screen;
}

void Input::OnPointerUp(Vec2 screen) {
    if (!mouseHeld_) return;
    mouseHeld_ = false;
    if (primaryTouch_ >= 0) return;
    livePosition_ = screen;
    liveHeld_ = false;
    pendingUp_ = true;
}

int Input::FindTouch(std::int64_t id) const {
    for (int i = 0; i < kMaxTouches; ++i)
        if (touches_[static_cast<std::size_t>(i)].active && touches_[static_cast<std::size_t>(i)].id == id)
            return i;
    return -1;
}

int Input::LiveTouchCount() const {
    int n = 0;
    for (const Touch& t : touches_) n += t.active ? 1 : 0;
    return n;
}

void Input::OnTouchStart(std::int64_t id, Vec2 screen) {
    if (FindTouch(id) >= 0) return;
    // Counted before the new finger takes a slot, or the screen would never seem empty.
    const bool screenWasEmpty = LiveTouchCount() == 0;
    for (int i = 0; i < kMaxTouches; ++i) {
        Touch& t = touches_[static_cast<std::size_t>(i)];
        if (t.active) continue;
        t = {id, true};
        // Only a finger on an empty screen becomes the pointer: a second
        // finger must not make the piece under the first one jump.
        if (screenWasEmpty && !liveHeld_) {
            primaryTouch_ = i;
            livePosition_ = screen;
            liveHeld_ = true;
            pendingDown_ = true;
        }
        return;
    }
}

void Input::OnTouchMove(std::int64_t id, Vec2 screen) {
    int i = FindTouch(id);
    if (i >= 0 && i == primaryTouch_) livePosition_ = screen;
}

void Input::OnTouchEnd(std::int64_t id, Vec2 screen) {
    int i = FindTouch(id);
    if (i < 0) return;
    touches_[static_cast<std::size_t>(i)].active = false;
    if (i != primaryTouch_) return;
    primaryTouch_ = -1;
    livePosition_ = screen;
    // A mouse button still down keeps the pointer held, so lifting the finger reports no release.
    liveHeld_ = mouseHeld_;
    pendingUp_ = !liveHeld_;
}

void Input::ReleaseAll() {
    for (Touch& t : touches_) t.active = false;
    primaryTouch_ = -1;
    mouseHeld_ = false;
    if (liveHeld_) pendingUp_ = true;
    liveHeld_ = false;
    liveKeyHeld_.reset();
}

void Input::OnKeyDown(Key key) {
    if (key >= Key::Count) return;
    // Repeated down events for a held key add no new press.
    if (!liveKeyHeld_.test(Index(key))) pendingKeyDown_.set(Index(key));
    liveKeyHeld_.set(Index(key));
}

void Input::OnKeyUp(Key key) {
    if (key >= Key::Count) return;
    liveKeyHeld_.reset(Index(key));
}

void Input::BeginFrame() {
    // A tap that starts and ends between two calls sets both wentDown_ and wentUp_, with held_
    // false.
    wentDown_ = pendingDown_;
    wentUp_ = pendingUp_;
    if (wentDown_) claimed_ = false; // a new gesture belongs to whoever takes its press
    held_ = liveHeld_;
    position_ = livePosition_;
    const int fingers = LiveTouchCount();
    touchCount_ = fingers > 0 ? fingers : (mouseHeld_ ? 1 : 0);
    keyWentDown_ = pendingKeyDown_;
    keyHeld_ = liveKeyHeld_;
    pendingDown_ = pendingUp_ = false;
    pendingKeyDown_.reset();
}

} // namespace orbisk
