#include "Policy.h"

#include "BoardModel.h"

#include <algorithm>
#include <limits>

namespace orbisk::sim {

namespace {

// Taps: at most this many a second.
constexpr double kTapInterval = 0.2;
// A piece is worth buying for a player saving for something else when it costs at most this share of it.
constexpr double kCheapPieceShare = 0.1;
// While a tap bounce plays, look again this soon.
constexpr double kBounceRecheck = 0.05;
// Waiting for money: look again after the time the income needs, within these bounds.
constexpr double kMinMoneyWait = 0.25;
constexpr double kMaxMoneyWait = 5.0;
// With nothing at all to do, look again after this long.
constexpr double kNothingWait = 5.0;
// A casual player comes back after 30 to 60 s.
constexpr float kCasualMinGap = 30.0f;
constexpr float kCasualMaxGap = 60.0f;
// A random player acts every 0.5 to 3 s.
constexpr float kRandomMinGap = 0.5f;
constexpr float kRandomMaxGap = 3.0f;
// Improvements smaller than this are rounding, not income.
constexpr double kIncomeEpsilon = 1e-9;

int SlotId(const BoardView& view, int slot) { return view.slots[static_cast<std::size_t>(slot)].id; }

Gesture DragGesture(const BoardView& view, Drag d) {
    Gesture g;
    g.kind = Gesture::Kind::Drag;
    g.fromSlot = SlotId(view, d.from);
    g.toSlot = SlotId(view, d.to);
    return g;
}

Gesture TapGesture() { return Gesture{}; }

Gesture ButtonGesture(const BoardView& view) {
    Gesture g;
    g.kind = Gesture::Kind::Button;
    g.at = {view.otherButtons.front().first, view.otherButtons.front().second};
    return g;
}

// What every line pays per round: the planners compare boards by it (the beat rate is common to both).
double RoundIncome(const BoardView& view) {
    double sum = 0;
    for (std::size_t l = 0; l < view.lines.size(); ++l) sum += LinePayment(view, static_cast<int>(l));
    return sum;
}

// Something a player can buy, and its price.
struct Offer {
    Gesture gesture;
    std::uint64_t price = 0;
};

Offer LockOffer(const LockView& lock) {
    Offer o;
    o.gesture.kind = Gesture::Kind::Buy;
    o.gesture.fromSlot = lock.slot;
    o.price = lock.price;
    return o;
}

Offer CardOffer(const CardView& card) {
    Offer o;
    o.gesture.kind = Gesture::Kind::Card;
    o.gesture.card = card.name;
    o.price = card.price;
    return o;
}

// The purchases that move the game on, cheapest first.
std::vector<Offer> UsefulOffers(const BoardView& view) {
    std::vector<Offer> offers;
    for (const LockView& lock : view.locks)
        if (lock.visible) offers.push_back(LockOffer(lock));
    for (const CardView& card : view.cards) {
        if (card.maxed) continue;
        // A faster pulse is worth nothing while nothing pays; a new piece is worth its price whenever the
        // tray has room for it (the card says "Full" otherwise), since it may pair with what is there.
        if (card.name == "speed" && RoundIncome(view) <= 0) continue;
        offers.push_back(CardOffer(card));
    }
    std::stable_sort(offers.begin(), offers.end(),
                     [](const Offer& a, const Offer& b) { return a.price < b.price; });
    return offers;
}

// Every purchase the money covers now.
std::vector<Offer> AffordableOffers(const BoardView& view) {
    std::vector<Offer> offers;
    for (const LockView& lock : view.locks)
        if (lock.visible && static_cast<double>(lock.price) <= view.money) offers.push_back(LockOffer(lock));
    for (const CardView& card : view.cards)
        if (!card.maxed && static_cast<double>(card.price) <= view.money) offers.push_back(CardOffer(card));
    return offers;
}

// The drag that earns most per round afterwards. A merge is looked at one placement ahead (its new piece put
// where it pays most) and is taken when it loses nothing, since it frees a tray slot and raises a level.
std::optional<Drag> BestDrag(const BoardView& view, bool merges) {
    const double now = RoundIncome(view);
    std::optional<Drag> best;
    double bestScore = -1;
    for (const Drag& d : BoardChangingDrags(view)) {
        const DropKind kind = DropOf(view, d);
        if (kind == DropKind::Merged && !merges) continue;
        const BoardView after = AfterDrag(view, d);
        double score = RoundIncome(after);
        bool worth = score > now + kIncomeEpsilon;
        if (kind == DropKind::Merged) {
            for (std::size_t to = 0; to < after.slots.size(); ++to) {
                const Drag next{d.to, static_cast<int>(to)};
                if (DropOf(after, next) == DropKind::SentHome) continue;
                score = std::max(score, RoundIncome(AfterDrag(after, next)));
            }
            worth = score >= now - kIncomeEpsilon;
        }
        if (worth && score > bestScore) {
            bestScore = score;
            best = d;
        }
    }
    return best;
}

// The board's pieces and locks, to tell whether a drag search could find anything new.
std::vector<int> Signature(const BoardView& view) {
    std::vector<int> sig;
    sig.reserve(view.slots.size() + 1);
    for (const SlotView& s : view.slots) sig.push_back(s.unlocked ? s.level : -2);
    sig.push_back(view.topLevel);
    return sig;
}

// How a waiting player taps: its own way (when the last bounce is over, at most 5 a second), not at all,
// or at a given rate whether a bounce plays or not.
class Tapping {
public:
    Tapping(bool own, std::optional<double> perSecond) : own_(own), perSecond_(perSecond) {}

    /// What to do while waiting for money at `now`, or nothing when this player does not tap.
    std::optional<Decision> Next(const BoardView& view, double now) {
        if (perSecond_) {
            if (*perSecond_ <= 0) return std::nullopt;
            return Tap(now, 1.0 / *perSecond_);
        }
        if (!own_) return std::nullopt;
        if (view.bouncing) return Decision{std::nullopt, kBounceRecheck};
        return Tap(now, kTapInterval);
    }

private:
    Decision Tap(double now, double interval) {
        if (now - lastTap_ >= interval - 1e-9) {
            lastTap_ = now;
            return {TapGesture(), interval};
        }
        return {std::nullopt, interval - (now - lastTap_)};
    }

    bool own_;
    std::optional<double> perSecond_;
    double lastTap_ = -1e9;
};

// Greedy play, with or without taps and merges.
class Greedy : public Policy {
public:
    Greedy(Tapping taps, bool merges) : taps_(taps), merges_(merges) {}

    Decision Decide(const BoardView& view, double now, Random&) override {
        if (view.BoardComplete() && !view.otherButtons.empty()) return {ButtonGesture(view), 1.0};
        if (std::optional<Drag> d = SearchDrag(view)) return {DragGesture(view, *d), 0};
        return BuyOrWait(view, now, UsefulOffers(view));
    }

    /// The drag greedy play would make now, if any (for the casual player, who plays the same way).
    std::optional<Drag> SearchDrag(const BoardView& view) {
        // Nothing on the board changed since the last search came back empty: it would again.
        std::vector<int> sig = Signature(view);
        if (sig == quietBoard_) return std::nullopt;
        std::optional<Drag> d = BestDrag(view, merges_);
        if (!d) quietBoard_ = std::move(sig);
        return d;
    }

protected:
    /// The cheapest of `offers` when the money covers it; otherwise taps or waits for the money.
    Decision BuyOrWait(const BoardView& view, double now, const std::vector<Offer>& offers) {
        if (offers.empty()) return {std::nullopt, kNothingWait};
        const Offer& cheapest = offers.front();
        if (static_cast<double>(cheapest.price) <= view.money) return {cheapest.gesture, 0};
        const double income = PulseIncome(view);
        if (income <= 0) return {std::nullopt, kNothingWait};
        if (std::optional<Decision> tap = taps_.Next(view, now)) return *tap;
        const double need = (static_cast<double>(cheapest.price) - view.money) / income;
        return {std::nullopt, std::clamp(need, kMinMoneyWait, kMaxMoneyWait)};
    }

private:
    Tapping taps_;
    bool merges_;
    std::vector<int> quietBoard_;
};

// Greedy's drags, but saving for the next slot or speed rank: a piece only to fill a bought slot, or when it
// is cheap next to what the player saves for.
class SlotsFirst : public Greedy {
public:
    using Greedy::Greedy;

    Decision Decide(const BoardView& view, double now, Random&) override {
        if (view.BoardComplete() && !view.otherButtons.empty()) return {ButtonGesture(view), 1.0};
        if (std::optional<Drag> d = SearchDrag(view)) return {DragGesture(view, *d), 0};
        std::vector<Offer> offers = UsefulOffers(view);
        std::optional<std::uint64_t> saved;
        for (const Offer& o : offers)
            if (o.gesture.kind != Gesture::Kind::Card || o.gesture.card != "add")
                saved = saved ? std::min(*saved, o.price) : o.price;
        const auto piece = std::find_if(offers.begin(), offers.end(), [](const Offer& o) {
            return o.gesture.kind == Gesture::Kind::Card && o.gesture.card == "add";
        });
        if (piece != offers.end()) {
            const bool cheap =
                saved && static_cast<double>(piece->price) <= kCheapPieceShare * static_cast<double>(*saved);
            // With no slot or speed rank left to save for, pieces are all there is to buy.
            if (saved && !cheap && !NeedsAPiece(view)) offers.erase(piece);
        }
        return BuyOrWait(view, now, offers);
    }

private:
    // A bought slot of a line is empty and the tray has nothing to put there.
    static bool NeedsAPiece(const BoardView& view) {
        bool emptySlot = false;
        for (const SlotView& s : view.slots) emptySlot = emptySlot || (!s.Tray() && s.unlocked && !s.Full());
        if (!emptySlot) return false;
        for (int t : view.tray)
            if (view.slots[static_cast<std::size_t>(t)].Full()) return false;
        return true;
    }
};

// Greedy's drags and purchases in short visits, 30 to 60 s apart.
class Casual : public Policy {
public:
    Decision Decide(const BoardView& view, double, Random& random) override {
        if (view.BoardComplete() && !view.otherButtons.empty()) return {ButtonGesture(view), 0};
        if (std::optional<Drag> d = core_.SearchDrag(view)) return {DragGesture(view, *d), 0};
        const std::vector<Offer> offers = UsefulOffers(view);
        if (!offers.empty() && static_cast<double>(offers.front().price) <= view.money)
            return {offers.front().gesture, 0};
        return {std::nullopt, random.Range(kCasualMinGap, kCasualMaxGap)};
    }

private:
    Greedy core_{Tapping(false, std::nullopt), true};
};

// Any kind of thing, any one of its kind.
class RandomPlayer : public Policy {
public:
    Decision Decide(const BoardView& view, double, Random& random) override {
        const double wait = random.Range(kRandomMinGap, kRandomMaxGap);
        if (view.BoardComplete() && !view.otherButtons.empty()) return {ButtonGesture(view), wait};
        const std::vector<Drag> drags = BoardChangingDrags(view);
        const std::vector<Offer> offers = AffordableOffers(view);
        enum class Kind { Drag, Buy, Tap };
        std::vector<Kind> kinds{Kind::Tap};
        if (!drags.empty()) kinds.push_back(Kind::Drag);
        if (!offers.empty()) kinds.push_back(Kind::Buy);
        switch (kinds[static_cast<std::size_t>(random.Range(0, static_cast<int>(kinds.size())))]) {
        case Kind::Drag:
            return {
                DragGesture(view,
                            drags[static_cast<std::size_t>(random.Range(0, static_cast<int>(drags.size())))]),
                wait};
        case Kind::Buy:
            return {
                offers[static_cast<std::size_t>(random.Range(0, static_cast<int>(offers.size())))].gesture,
                wait};
        case Kind::Tap:
            break;
        }
        return {TapGesture(), wait};
    }
};

} // namespace

const std::vector<std::string>& PolicyNames() {
    static const std::vector<std::string> names{"greedy",      "greedy-idle", "casual", "hoarder",
                                                "slots-first", "never-merge", "random"};
    return names;
}

std::unique_ptr<Policy> MakePolicy(const std::string& name, std::optional<double> tapsPerSecond) {
    if (name == "greedy") return std::make_unique<Greedy>(Tapping(true, tapsPerSecond), true);
    if (name == "greedy-idle") return std::make_unique<Greedy>(Tapping(false, tapsPerSecond), true);
    if (name == "casual") return std::make_unique<Casual>();
    if (name == "hoarder") return std::make_unique<Greedy>(Tapping(true, tapsPerSecond), false);
    if (name == "slots-first") return std::make_unique<SlotsFirst>(Tapping(true, tapsPerSecond), true);
    if (name == "never-merge") return std::make_unique<SlotsFirst>(Tapping(true, tapsPerSecond), false);
    if (name == "random") return std::make_unique<RandomPlayer>();
    return nullptr;
}

} // namespace orbisk::sim
