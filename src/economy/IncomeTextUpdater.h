#pragma once
// The income label: what one payment of every line would pay now, scaled
// to money per second by the production speed, and doubled for a moment
// after each press of the board so that tapping visibly pays. The icon beside
// it flashes green at every such press and fades back to white over two
// seconds. A press that a button or a panel takes pays no tap round, so it
// doubles nothing here either: the label hears the board's presses from the
// input handler, not the finger.
//
// The label follows the board every frame from the second second on; the
// text is formatted, into a buffer of the component's own, only when the
// figure changed, so a running level neither formats nor allocates here.

#include "platform/math/Color.h"
#include "platform/object/Object.h"
#include "platform/scene/Component.h"
#include "platform/time/Routine.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace Tavel::Cref {
class CrefFLOAT;
class CrefULONG;
} // namespace Tavel::Cref
namespace orbisk {
class TextLabel;
class UiImage;
} // namespace orbisk

/// Shows the estimated income per second and flashes its icon on presses.
class IncomeTextUpdater : public orbisk::Component {
public:
    /// The whole-number money (kept for the panel's authoring; the income does not read it).
    Tavel::Cref::CrefULONG* money = nullptr;
    /// The income label.
    orbisk::Ref<orbisk::TextLabel> moneyText;
    /// The icon that flashes.
    orbisk::Ref<orbisk::UiImage> incomeImage;
    /// The production speed.
    Tavel::Cref::CrefFLOAT* speed = nullptr;
    /// The lasting factor of completed boards' stars (none: 1).
    Tavel::Cref::CrefFLOAT* lastingMultiplier = nullptr;
    std::uint64_t startMoney = 0;
    /// Seconds since the component started running.
    float timer = 0;
    /// The income shown last.
    double totalMoney = 0;
    /// True for a moment after a press.
    bool isClicking = false;
    /// Seconds since the last press or the last expiry of the tap factor.
    float clickTimer = 0;
    /// Tap factor: 2 for a moment after a press, otherwise 1.
    float clickMult = 1;

    /// How long a press doubles the income.
    static constexpr float kClickWindow = 0.75f;
    /// Where the icon's flash starts; it fades to white.
    static constexpr orbisk::Color kFlashColor{0.6f, 1, 0.51f, 1};
    /// Seconds of the flash.
    static constexpr float kFlashTime = 2.0f;

    /// Shows one payment of every line, without the speed factor.
    void Init();
    /// The factor from one payment to money per second: speed x 0.25 x the tap factor.
    float GetSpeedMultiplier() const;
    /// What the board earns per second without the tap factor: the label's figure when nobody taps.
    /// 0 without a board or a speed.
    double IdleIncome() const;
    /// Nothing: the label follows the board by itself.
    void MoneyChanged() {}
    /// The board took a press (the input handler's onPress): the figure doubles from the next frame on.
    void OnBoardPress() { boardPressed_ = true; }
    /// True while the icon's flash runs.
    bool IsFlashing() const { return colorCor.Running(); }

    /// Income text into `out` with snprintf's contract: "12.3/sec" below 1000, else the short money form
    /// of the whole amount, "1.50 K/sec".
    static std::size_t FormatIncomeText(char* out, std::size_t cap, double income);

    void OnUpdate() override;
    std::span<const orbisk::Operation> Operations() const override;

private:
    void Refresh();
    void ShowIncome(double income);
    void StartFlash();
    orbisk::Routine ColorFlash();

    orbisk::RoutineHandle colorCor;
    char text_[64] = {};
    // The figure last formatted, and the label it went to.
    double shown_ = 0;
    const orbisk::TextLabel* shownOn_ = nullptr;
    // The board took a press since the last update.
    bool boardPressed_ = false;
};
