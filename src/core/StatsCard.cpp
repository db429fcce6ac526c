/*
 * Fills five labels from the lasting record and adds what the current level has so far: its
 * earnings go on top of the total, and its best line competes with the recorded one. OnUpdate
 * calls Refresh once a second has built up, and Refresh zeroes that count itself, so a direct call
 * also puts off the next one.
 */
#include "core/StatsCard.h"

#include "board/Line.h"
#include "board/LineManager.h"
#include "core/LastingLayer.h"
#include "cref/Crefs.h"
#include "economy/Extends.h"
#include "economy/MoneyComponent.h"
#include "platform/engine/Engine.h"
#include "platform/text/TextLabel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The time played moves on while the card is up: its text is written again this often.
constexpr double kRefreshSeconds = 1.0;
constexpr long long kMinute = 60, kHour = 3600;

// Skips a missing label, and leaves one alone whose text has not changed.
void Show(const orbisk::Ref<orbisk::TextLabel>& label, const std::string& text) {
    if (orbisk::TextLabel* l = label.Get(); l && l->Text() != text) l->SetText(text);
}

std::string Money(double amount) {
    return "$" + Tavel::Genericsystems::Extends::ToMoneyString(MoneyComponent::WholeMoney(amount));
}

// The best payment a line of the current board makes now.
double CurrentBestLine() {
    // Stays 0 when there is no line manager or no line that pays.
    double best = 0;
    if (const LineManager* lines = LineManager::instance.Get())
        for (const orbisk::Ref<Line>& ref : lines->lines)
            if (const Line* line = ref.Get()) best = std::max(best, line->CalculateMoneyGain());
    return best;
}

} // namespace

// Whole seconds, rounded down; zero, negative, infinite and NaN input give "0s". So 59.9 gives
// "59s", 125 gives "2m 05s", and 3725 gives "1h 02m", its seconds dropped.
std::string StatsCard::PlayTimeText(double seconds) {
    const auto whole =
        static_cast<long long>(std::isfinite(seconds) && seconds > 0 ? std::floor(seconds) : 0);
    char text[32];
    if (whole < kMinute)
        std::snprintf(text, sizeof text, "%llds", whole);
    else if (whole < kHour)
        std::snprintf(text, sizeof text, "%lldm %02llds", whole / kMinute, whole % kMinute);
    else
        std::snprintf(text, sizeof text, "%lldh %02lldm", whole / kHour, whole / kMinute % kMinute);
    return text;
}

void StatsCard::OnUpdate() {
    sinceRefresh_ += GetEngine().GetClock().DeltaTime();
    if (sinceRefresh_ < kRefreshSeconds) return;
    Refresh();
}

void StatsCard::Refresh() {
    sinceRefresh_ = 0;
    const LastingProgress none;
    const LastingProgress& p = lasting ? lasting->Progress() : none;
    // A negative value counts as 0, so it cannot lower the lifetime total.
    const double board = levelEarnings ? std::max(levelEarnings->Value(), 0.0) : 0.0;
    Show(played, PlayTimeText(p.secondsPlayed));
    Show(earned, Money(p.totalEarned + board));
    Show(levels, std::to_string(p.levelsCompleted));
    Show(merges, std::to_string(p.merges));
    Show(bestLine, Money(std::max(p.bestLine, CurrentBestLine())));
}
