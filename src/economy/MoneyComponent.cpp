/*
 * Loads, changes and saves the player's money, its whole-number copy and the level's earnings,
 * each held through a pointer that may be null. Gains and spending change the values in memory at
 * once and queue their saves for the frame's end. For a change that spans files, BeginCommit fills
 * the shared commit_ record and writes it, and EndCommit queues SettleCommit, which clears the
 * record and writes it again.
 */
#include "economy/MoneyComponent.h"

#include "cref/CrefChecks.h"
#include "cref/Crefs.h"
#include "platform/events/Callback.h"
#include "platform/format/NumberFormat.h"
#include "platform/storage/RecordFile.h"

#include <cmath>
#include <limits>

void MoneyComponent::OnCreate() {
    if (money) {
        money->LoadValue();
        if (auto problem = MoneyProblem(money->Value())) Tavel::Cref::RejectLoadedValue(*money, *problem);
    }
    if (earnings) {
        // What the level paid so far: the level-complete panel and the stars read it, so a restart
        // must not start it again from zero.
        earnings->LoadValue();
        const double v = earnings->Value();
        if (!std::isfinite(v) || v < 0)
            Tavel::Cref::RejectLoadedValue(*earnings, "holds " + orbisk::FormatGeneral(v) +
                                                          ", not an amount earned of zero or more");
    }
    if (!moneyReal) return;
    moneyReal->LoadValue();
    // The whole-number copy follows the money: a run killed between the two writes
    // must not start with the two disagreeing.
    if (money && moneyReal->Value() != WholeMoney(money->Value())) UpdateMoneyReal();
}

void MoneyComponent::GainMoney(double amount) {
    if (!money) return;
    money->SetValue(money->Value() + amount);
    money->SaveAtFrameEnd();
    UpdateMoneyReal();
    // Earnings count gains only: zero, a negative amount or NaN fails the test and leaves them as
    // they are.
    if (!earnings || !(amount > 0)) return;
    earnings->SetValue(earnings->Value() + amount);
    earnings->SaveAtFrameEnd();
}

void MoneyComponent::DecreaseMoney(double amount) {
    if (!money) return;
    money->SetValue(money->Value() - amount);
    // A price above the balance empties it: 5 less 8 gives -3, which becomes 0.
    if (money->Value() < 0) money->SetValue(0);
    money->SaveAtFrameEnd();
    UpdateMoneyReal();
}

std::uint64_t MoneyComponent::WholeMoney(double v) {
    // Keep the copy in range whatever the amount (money past 2^64 stays at the top).
    if (v >= 18446744073709551615.0) return std::numeric_limits<std::uint64_t>::max();
    // 12.9 becomes 12; negative amounts and NaN fail both tests and give 0.
    if (v > 0) return static_cast<std::uint64_t>(std::trunc(v));
    return 0;
}

void MoneyComponent::UpdateMoneyReal() {
    if (!money || !moneyReal) return;
    moneyReal->SetValue(WholeMoney(money->Value()));
    moneyReal->SaveAtFrameEnd();
}

std::optional<std::string> MoneyComponent::MoneyProblem(double amount) {
    if (std::isfinite(amount) && amount >= 0) return std::nullopt;
    return "holds " + orbisk::FormatGeneral(amount) + ", not an amount of money of zero or more";
}

double MoneyComponent::GetCurrentMoney() const { return money ? money->Value() : 0.0; }

// Must run before GainMoney or DecreaseMoney, because it works from the current balance: with 100
// and a change of -30 it records 70, but after the spending it would record 40.
void MoneyComponent::BeginCommit(double moneyChange, const CommitGoods& goods) {
    orbisk::DataFolder* folder = money ? money->SaveFolder() : nullptr;
    // With no folder the record never becomes pending, so EndCommit has nothing to queue.
    if (!folder) return;
    commit_.pending = true;
    commit_.moneyId = money->Id;
    // As GainMoney and DecreaseMoney leave it.
    const double after = money->Value() + moneyChange;
    // Only spending stops at zero; a gain keeps the plain sum.
    commit_.money = moneyChange < 0 && after < 0 ? 0 : after;
    commit_.moneyRealId = moneyReal ? std::optional<std::string>(moneyReal->Id) : std::nullopt;
    commit_.earningsId = earnings ? std::optional<std::string>(earnings->Id) : std::nullopt;
    commit_.earnings = earnings ? earnings->Value() + (moneyChange > 0 ? moneyChange : 0) : 0;
    commit_.rankId = goods.rank ? std::optional<std::string>(goods.rank->Id) : std::nullopt;
    // commit_ is reused, so parts this change lacks are set back to their defaults.
    commit_.rank = goods.rank ? goods.newRank : 0;
    commit_.lastSeenId = goods.lastSeen ? std::optional<std::string>(goods.lastSeen->Id) : std::nullopt;
    commit_.lastSeen = goods.lastSeen ? goods.seenUpTo : 0;
    commit_.slot = goods.slot;
    commit_.pieceSlot = goods.pieceSlot;
    commit_.pieceLevel = goods.pieceSlot >= 0 ? goods.pieceLevel : -1;
    orbisk::WriteRecordFile<MoneyCommitCodec>(*folder, MoneyCommit::kFileName, commit_, commitWriter_);
}

void MoneyComponent::EndCommit() {
    orbisk::DataFolder* folder = money ? money->SaveFolder() : nullptr;
    if (!folder || !commit_.pending) return;
    // Call this after the money's change, so that the done mark queues behind its saves.
    folder->FrameEndSaves().Add(orbisk::Callback::Of<&MoneyComponent::SettleCommit>(*this));
}

void MoneyComponent::SettleCommit() {
    orbisk::DataFolder* folder = money ? money->SaveFolder() : nullptr;
    // When two changes end in one frame, the first call settles the record and the second finds
    // nothing pending.
    if (!folder || !commit_.pending) return;
    commit_ = MoneyCommit{};
    orbisk::WriteRecordFile<MoneyCommitCodec>(*folder, MoneyCommit::kFileName, commit_, commitWriter_);
}
