#pragma once
// The player's money: one amount kept in two shared variables, the money
// itself and its whole-number copy that labels and price checks read. Every
// change goes through here. Its saves wait for the end of the frame (money,
// then the whole copy, then the level's earnings), so a frame in which every
// line pays writes each file once; whatever must be on disk before the money
// (a purchase, the last-seen time) is saved at once and so always first.
//
// A change that spans several files (a purchase: its goods and its price;
// earnings while away: the paid-up-to time and the money) is committed whole:
// BeginCommit writes what the change will leave (economy/MoneyCommit) before
// any of its files, and EndCommit marks it done once the frame's saves are
// written, so a restart after a kill anywhere in between finishes it.

#include "economy/MoneyCommit.h"
#include "platform/nrbf/NrbfWriter.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Tavel::Cref {
class CrefDOUBLE;
class CrefINT;
class CrefLONG;
class CrefULONG;
} // namespace Tavel::Cref

/// What a committed change gives besides the money (each part optional).
struct CommitGoods {
    /// The id of the slot a purchase opens, or -1.
    std::int32_t slot = -1;
    /// A card's rank variable and the rank the purchase raises it to.
    const Tavel::Cref::CrefINT* rank = nullptr;
    std::int32_t newRank = 0;
    /// The tray slot and level of a piece a purchase puts on the tray, or -1.
    std::int32_t pieceSlot = -1;
    std::int32_t pieceLevel = -1;
    /// The last-seen time of earnings while away and the time the payment is made up to.
    const Tavel::Cref::CrefLONG* lastSeen = nullptr;
    std::int64_t seenUpTo = 0;
};

/// Gains, spends and saves the money.
class MoneyComponent : public orbisk::Component {
public:
    Tavel::Cref::CrefDOUBLE* money = nullptr;
    Tavel::Cref::CrefULONG* moneyReal = nullptr;
    /// What the current level has paid so far (optional), for the level-complete panel.
    Tavel::Cref::CrefDOUBLE* earnings = nullptr;

    /// Adds `amount` (any amount), then updates the whole copy and the level's earnings; all three
    /// are saved at the end of the frame.
    void GainMoney(double amount);
    /// Takes `amount`, never below zero, then updates the whole copy; saved at the end of the frame.
    void DecreaseMoney(double amount);
    /// The whole copy := money truncated toward zero; saved at the end of the frame.
    void UpdateMoneyReal();
    /// The whole-number copy of an amount: its integer part, within 0 and 2^64 - 1.
    static std::uint64_t WholeMoney(double amount);
    /// Why a saved amount of money cannot be played with (not a finite amount of zero or more), or
    /// nothing when it can; the load and an imported save code ask the same.
    static std::optional<std::string> MoneyProblem(double amount);
    double GetCurrentMoney() const;

    /// Writes the change of the money by `moneyChange` with `goods` as one pending record, before
    /// the caller saves any of it. Then come the goods' own saves, the money's (GainMoney or
    /// DecreaseMoney by the same amount) and EndCommit. Without a data folder it does nothing.
    void BeginCommit(double moneyChange, const CommitGoods& goods);
    /// Marks the change done at the end of the frame, after the money's saves (asked for before).
    void EndCommit();

    /// The saved money and earnings come back as soon as the level exists.
    void OnCreate() override;

private:
    void SettleCommit();

    MoneyCommit commit_;
    // A purchase writes the record twice; the encoder keeps its buffer between them.
    orbisk::nrbf::Writer commitWriter_;
};
