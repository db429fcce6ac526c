/*
 * Collects what one run leaves behind: CSV text that grows by one row per sample, and JSON lists
 * of milestones, dead ends and quiet spans. Each look at the screen first checks for a complete
 * board, then moves two independent span watches on, one for dead ends and one for quiet. A span
 * enters its list only once it has lasted long enough, and from then on the list's last entry is
 * the open one, updated in place. Times must therefore come in rising order, with the finish last.
 */
#include "RunLog.h"

#include <cstdio>

namespace orbisk::sim {

namespace {

// Enough digits for money in the millions to the cent, and the same text for the same value every run.
std::string Number(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.12g", v);
    return buf;
}

// Rounds half away from zero to thousandths: 2.0004 becomes 2000 / 1000 = 2, and -1.2346 becomes
// -1235 / 1000 = -1.235. The cast cuts toward zero, so the half added must carry the sign of the
// value.
double Rounded(double v) {
    return static_cast<double>(static_cast<long long>(v * 1000 + (v >= 0 ? 0.5 : -0.5))) / 1000;
}

} // namespace

RunLog::RunLog(double spanSeconds) : spanSeconds_(spanSeconds) {
    milestones_ = {{"first_purchase", nullptr},
                   {"slots", nlohmann::json::array()},
                   {"cards", nlohmann::json::array()},
                   {"board_complete", nlohmann::json::array()},
                   {"levels", nlohmann::json::array()}};
    csv_ = CsvHeader() + "\n";
}

// The column order here must match the order in which AddSample appends its values.
std::string RunLog::CsvHeader() {
    return "time,money,income_per_s,pulse_income_per_s,spent,purchases,slots_bought,speed_rank,add_rank,"
           "level_index,mean_piece_level,cheapest_price";
}

void RunLog::AddSample(const Sample& s) {
    std::string row = Number(Rounded(s.t));
    for (double v : {s.money, s.incomePerSecond, s.pulseIncomePerSecond, s.spent}) row += "," + Number(v);
    for (int v : {s.purchases, s.slotsBought, s.speedRank, s.addRank, s.levelIndex})
        row += "," + std::to_string(v);
    row += "," + Number(s.meanPieceLevel);
    // With nothing for sale the last field stays empty, so the row keeps its number of columns and
    // no price of 0 appears.
    row += "," + (s.cheapestPrice ? std::to_string(*s.cheapestPrice) : std::string());
    csv_ += row + "\n";
}

void RunLog::Purchase(double t, std::uint64_t price, std::optional<int> slot, const std::string& card,
                      int rank) {
    // The slot decides the kind: with one set, card and rank are ignored.
    nlohmann::json entry = {{"t", Rounded(t)}, {"price", price}};
    if (slot) {
        entry["slot"] = *slot;
        milestones_["slots"].push_back(entry);
    } else {
        entry["card"] = card;
        entry["rank"] = rank;
        milestones_["cards"].push_back(entry);
    }
    if (milestones_["first_purchase"].is_null()) {
        // A copy, so that "what" appears only in first_purchase and not in the slot or card list.
        nlohmann::json first = entry;
        first["what"] = slot ? "slot" : card;
        milestones_["first_purchase"] = first;
    }
}

nlohmann::json RunLog::DescribeBoard(const BoardView& view) {
    nlohmann::json lines = nlohmann::json::array();
    for (const LineView& line : view.lines) {
        std::string digits;
        for (int s : line.slots) {
            const SlotView& slot = view.slots[static_cast<std::size_t>(s)];
            // The lock is tested before the piece, so a locked slot shows as '#' whatever it
            // holds. A line with a level 2 piece, an empty slot and a locked one reads "2.#".
            digits += !slot.unlocked ? '#' : slot.Full() ? static_cast<char>('0' + slot.level) : '.';
        }
        lines.push_back(digits);
    }
    nlohmann::json tray = nlohmann::json::array();
    for (int t : view.tray) {
        const SlotView& slot = view.slots[static_cast<std::size_t>(t)];
        tray.push_back(slot.Full() ? nlohmann::json(slot.level) : nlohmann::json(nullptr));
    }
    nlohmann::json cards = nlohmann::json::object();
    for (const CardView& card : view.cards)
        cards[card.name] = {{"rank", card.rank}, {"price", card.price}, {"maxed", card.maxed}};
    return {{"lines", lines},
            {"tray", tray},
            {"cards", cards},
            {"money", Rounded(view.money)},
            {"locks_left", view.locks.size()}};
}

// A span that was never recorded is simply forgotten. A recorded one is the last entry of its
// list, because each list has at most one open span.
void RunLog::CloseSpan(Span& span, nlohmann::json& list, double t) {
    if (span.recorded && !list.empty()) {
        list.back()["end"] = Rounded(t);
        list.back()["seconds"] = Rounded(t - *span.since);
    }
    span = {};
}

void RunLog::Saw(double t, const BoardView& view) {
    // Once per level played: a player may leave a complete board within a second, for the next level.
    if (!view.BoardComplete() || completedLevel_ == levelsPlayed_) return;
    // The mark starts at -1 and the level count at 0, so the first level's board can be noted too.
    completedLevel_ = levelsPlayed_;
    milestones_["board_complete"].push_back({{"t", Rounded(t)}, {"level", view.levelIndex}});
}

void RunLog::Look(double t, const BoardView& view, const Liveness& live, bool changed) {
    Saw(t, view);
    // Dead end: the screen allows nothing, look after look.
    if (!live.DeadEnd()) {
        CloseSpan(dead_, deadEnds_, t);
    } else {
        // With a span limit of 300 s, a dead end first seen at 10 s is written down at the first
        // look at or after 310 s, with its start still at 10.
        if (!dead_.since) dead_.since = t;
        if (!dead_.recorded && t - *dead_.since >= spanSeconds_) {
            dead_.recorded = true;
            deadEnds_.push_back({{"start", Rounded(*dead_.since)},
                                 {"end", nullptr},
                                 {"seconds", Rounded(t - *dead_.since)},
                                 {"state", DescribeBoard(view)}});
        }
        if (dead_.recorded) deadEnds_.back()["seconds"] = Rounded(t - *dead_.since);
    }
    // Quiet: nothing changed although the screen allowed something.
    if (changed || live.DeadEnd()) {
        // A dead end also closes the quiet span, so the same stretch is not counted in both lists.
        CloseSpan(still_, quiet_, t);
        return;
    }
    if (!still_.since) still_.since = t;
    if (!still_.recorded && t - *still_.since >= spanSeconds_) {
        still_.recorded = true;
        quiet_.push_back({{"start", Rounded(*still_.since)},
                          {"end", nullptr},
                          {"seconds", Rounded(t - *still_.since)},
                          {"ways", live.Describe()},
                          {"state", DescribeBoard(view)}});
    }
    if (still_.recorded) quiet_.back()["seconds"] = Rounded(t - *still_.since);
}

void RunLog::LevelChanged(double t, int level, int randomLevel) {
    // The new count no longer equals completedLevel_, which lets Saw note the next complete board.
    ++levelsPlayed_;
    milestones_["levels"].push_back({{"t", Rounded(t)}, {"level", level}, {"random_level", randomLevel}});
}

// Spans still open get their final length but keep a null end, which tells them apart from spans
// that closed during the run.
void RunLog::Finish(double t) {
    if (dead_.recorded) deadEnds_.back()["seconds"] = Rounded(t - *dead_.since);
    if (still_.recorded) quiet_.back()["seconds"] = Rounded(t - *still_.since);
}

} // namespace orbisk::sim
