#pragma once
// What one simulated run leaves behind: the CSV of samples taken every few
// game seconds, and the summary with its milestones (first purchase, every
// slot, every card rank, every complete board and level change), its dead
// ends (spans of at least five game minutes in which the screen allowed no
// move that changes the board or buys anything) and its quiet spans (as long
// without any change although a move existed: the player's doing, not the
// game's).

#include "BoardView.h"
#include "DeadEnd.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace orbisk::sim {

/// One row of the CSV.
struct Sample {
    double t = 0;
    double money = 0;
    /// Money earned per second since the last sample (what was spent counted back in).
    double incomePerSecond = 0;
    /// What the pulse alone pays per second on this board.
    double pulseIncomePerSecond = 0;
    double spent = 0;
    int purchases = 0;
    int slotsBought = 0;
    int speedRank = 0;
    int addRank = 0;
    int levelIndex = 0;
    double meanPieceLevel = 0;
    /// The cheapest thing for sale (a visible lock or a card that is not maxed); none when nothing is.
    std::optional<std::uint64_t> cheapestPrice;
};

/// The CSV and the summary of one run as it goes.
class RunLog {
public:
    /// How long a span must last to count as a dead end or a quiet span.
    explicit RunLog(double spanSeconds);

    /// The CSV's header line.
    static std::string CsvHeader();
    /// Adds a CSV row.
    void AddSample(const Sample& s);
    /// A purchase at `t`: a slot (`slot` its id) or a card (`card` its name, `rank` the new one).
    void Purchase(double t, std::uint64_t price, std::optional<int> slot, const std::string& card, int rank);
    /// The screen at `t`, whenever the run reads it: notes a board that has just become complete.
    void Saw(double t, const BoardView& view);
    /// The screen at `t`, as the dead-end and quiet-span watch sees it; `changed` when the board or the
    /// purchases changed since the last look.
    void Look(double t, const BoardView& view, const Liveness& live, bool changed);
    /// The level index (or the random level's) changed at `t`.
    void LevelChanged(double t, int level, int randomLevel);
    /// Ends open spans at `t`.
    void Finish(double t);

    const std::string& Csv() const { return csv_; }
    /// Milestones, dead ends and quiet spans, as the summary holds them.
    nlohmann::json Milestones() const { return milestones_; }
    const nlohmann::json& DeadEnds() const { return deadEnds_; }
    const nlohmann::json& QuietSpans() const { return quiet_; }

private:
    // An open span: since when, and whether it has been written down yet.
    struct Span {
        std::optional<double> since;
        bool recorded = false;
    };
    static nlohmann::json DescribeBoard(const BoardView& view);
    void CloseSpan(Span& span, nlohmann::json& list, double t);

    double spanSeconds_;
    std::string csv_;
    nlohmann::json milestones_;
    nlohmann::json deadEnds_ = nlohmann::json::array();
    nlohmann::json quiet_ = nlohmann::json::array();
    Span dead_;
    Span still_;
    // Levels begun since the start, and the last of them whose board was complete.
    int levelsPlayed_ = 0;
    int completedLevel_ = -1;
};

} // namespace orbisk::sim
