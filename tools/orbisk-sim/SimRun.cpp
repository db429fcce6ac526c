#include "SimRun.h"

#include "BoardModel.h"
#include "DeadEnd.h"
#include "Finger.h"
#include "Policy.h"

#include "app/CommandLine.h"
#include "app/Game.h"
#include "board/Line.h"
#include "board/LineManager.h"
#include "board/PlacementPoint.h"
#include "board/PlacementPointManager.h"
#include "core/UI_LevelComplete.h"
#include "cref/Crefs.h"
#include "economy/NumberMoneyGainHandler.h"

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <system_error>

namespace orbisk::sim {

namespace {

// The logo plays first; the level must be there within this much game time.
constexpr double kStartTimeout = 30.0;
// A run that ends with the first complete board plays on this long after it.
constexpr double kAfterComplete = 5.0;
// The dead-end watch looks at the screen this often.
constexpr double kLookSeconds = 1.0;
// Look again this soon when there is no level on the screen (between levels).
constexpr double kNoLevelWait = 0.1;

// The counters a purchase or a level change moves, read every frame.
struct Counters {
    double money = 0;
    int slots = 0;
    int speedRank = 0;
    int addRank = 0;
    int level = 0;
    int randomLevel = 0;
};

// Null when the entry found is of another type than T, which Read then counts as 0.
template<class T>
T* CrefOf(const GameData& data, std::string_view id) {
    return dynamic_cast<T*>(data.brain->Find(id));
}

// A fresh folder "orbisk-sim-<run>.XXXXXX", in memory where there is a memory folder: the game saves its
// money at every payout, many times a second. Empty when none can be made.
std::filesystem::path FreshDataDir(const RunConfig& config) {
    // The error code keeps the file system calls from throwing; a missing memory folder just leads
    // to the temporary one.
    std::error_code ec;
    std::filesystem::path base = "/dev/shm";
    if (!std::filesystem::is_directory(base, ec)) base = std::filesystem::temp_directory_path(ec);
    std::string pattern = (base / ("orbisk-sim-" + RunName(config) + ".XXXXXX")).string();
    // mkdtemp replaces the six X in the string itself, so afterwards pattern holds the real name
    // of the folder.
    if (::mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}

// Slot levels and locks, to tell a changed board from an unchanged one.
std::vector<int> BoardSignature(const BoardView& view) {
    // One number per slot in the order of the view: slots with levels 1 and 3 and a locked one
    // give {1, 3, -2}. Unlocking a slot therefore counts as a change even when no piece moves.
    std::vector<int> sig;
    for (const SlotView& s : view.slots) sig.push_back(s.unlocked ? s.level : -2);
    return sig;
}

bool AnySlotBouncing() {
    const PlacementPointManager* slots = PlacementPointManager::instance.Get();
    if (!slots) return false;
    for (const auto& ref : slots->GetAllPlacementPoints())
        if (const PlacementPoint* p = ref.Get(); p && p->IsClicking()) return true;
    return false;
}

// A tap's hold runs or a tap waits for one: the pulse is not alone with time.
bool PulseHeld() {
    const NumberMoneyGainHandler* pulse = NumberMoneyGainHandler::instance.Get();
    return pulse && (pulse->Holding() || pulse->TapKept());
}

// What the pulse pays on each beat: every line's payment, the rounds per payment and the pulse speed.
void ReadPay(std::vector<double>& pay) {
    pay.clear();
    if (const LineManager* lines = LineManager::instance.Get())
        for (const auto& ref : lines->GetLines())
            if (const Line* line = ref.Get()) pay.push_back(line->CalculateMoneyGain());
    if (const NumberMoneyGainHandler* pulse = NumberMoneyGainHandler::instance.Get();
        pulse && pulse->currentSpeed)
        pay.push_back(static_cast<double>(pulse->currentSpeed->Value()));
}

// The finger's events as input script entries (InputScript.h).
nlohmann::json ScriptEntry(const ScriptEvent& e) {
    const auto target = [&e]() -> nlohmann::json {
        switch (e.target.kind) {
        case ScriptTarget::Kind::EmptySpace:
            return nlohmann::json::object();
        case ScriptTarget::Kind::Pixel:
            return {{"x", e.target.pixel.x}, {"y", e.target.pixel.y}};
        case ScriptTarget::Kind::Slot:
        case ScriptTarget::Kind::LockOfSlot:
            return {{"slot", e.target.slot}};
        case ScriptTarget::Kind::Card:
            return {{"name", e.target.card}};
        }
        return nlohmann::json::object();
    };
    const char* key = "tap";
    switch (e.type) {
    case ScriptEvent::Type::Down:
        key = "down";
        break;
    case ScriptEvent::Type::Move:
        key = "move";
        break;
    case ScriptEvent::Type::Up:
        key = "up";
        break;
    default:
        key = e.target.kind == ScriptTarget::Kind::LockOfSlot ? "buy"
              : e.target.kind == ScriptTarget::Kind::Card     ? "card"
                                                              : "tap";
        break;
    }
    return {{"t", e.t}, {key, target()}};
}

// One run in progress.
class Run {
public:
    Run(const RunConfig& config, Game& game)
        : config_(config), game_(game), engine_(game.GetEngine()), data_(game.Data()),
          log_(config.spanSeconds), random_(config.seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull),
          policy_(MakePolicy(config.policy, config.tapsPerSecond)) {
        money_ = CrefOf<Tavel::Cref::CrefDOUBLE>(data_, "money");
        slots_ = CrefOf<Tavel::Cref::CrefINT>(data_, "unlockLevel");
        speedRank_ = CrefOf<Tavel::Cref::CrefINT>(data_, "speedUpgrade");
        addRank_ = CrefOf<Tavel::Cref::CrefINT>(data_, "addCardRank");
    }

    tl::expected<void, std::string> Play();
    nlohmann::json Summary(double wallSeconds) const;
    const RunLog& Log() const { return log_; }
    /// The finger's events so far, as an input script.
    nlohmann::json Script() const;
    std::int64_t GameFrames() const { return gameFrames_; }

private:
    Counters Read() const;
    double Now() const { return engine_.GetClock().Time() - t0_; }
    int FramesForStep() const;
    int FramesUntil(double t, int most) const;
    void Decide();
    void Track();
    void LookAtScreen();
    void TakeSample();
    void CheckDragOutcome();

    const RunConfig& config_;
    Game& game_;
    Engine& engine_;
    const GameData& data_;
    RunLog log_;
    Random random_;
    std::unique_ptr<Policy> policy_;
    Finger finger_;
    Tavel::Cref::CrefDOUBLE* money_ = nullptr;
    Tavel::Cref::CrefINT* slots_ = nullptr;
    Tavel::Cref::CrefINT* speedRank_ = nullptr;
    Tavel::Cref::CrefINT* addRank_ = nullptr;

    double t0_ = 0;
    // Frames the engine ran, and the frames of `dt` they stood for from the game's start.
    std::int64_t frames_ = 0;
    std::int64_t gameFrames_ = 0;
    // Long frames: how many, and across how many of them what the lines pay changed.
    std::int64_t longFrames_ = 0;
    int longFramesChanged_ = 0;
    std::vector<double> payBefore_, payAfter_;
    std::vector<ScriptEvent> script_;
    double nextDecision_ = 0;
    double nextLook_ = 0;
    double nextSample_ = 0;
    double lastSampleT_ = 0;
    Counters last_;
    double spent_ = 0;
    // Income since the last sample: the money now against the money when the level (or the sample)
    // began, what was spent meanwhile counted back in; levels that ended since add what they earned.
    double earnedClosed_ = 0;
    double segmentMoney_ = 0;
    double segmentSpent_ = 0;
    int purchases_ = 0;
    int slotsBought_ = 0;
    // Starts at a count that cannot occur, so the first look always counts as changed.
    int purchasesAtLook_ = -1;
    std::vector<int> boardAtLook_;
    // The screen when a purchase was pressed: its prices are what the purchase cost.
    std::optional<BoardView> pressView_;
    // Stays set after the purchase, until the next buy or card gesture replaces it.
    std::optional<Gesture> pressed_;
    // What a drag should have made of the board, checked once the finger is free again.
    std::optional<std::vector<int>> predicted_;
    // Counted when the gesture is chosen, not when it succeeds: merges_ holds the drags that
    // should merge by the view at that moment.
    int taps_ = 0, drags_ = 0, merges_ = 0, buys_ = 0, cardPresses_ = 0, buttons_ = 0, dragMismatches_ = 0;
    // Gestures the screen did not allow when they were chosen (a drag the game sends home, a purchase not
    // for sale or not affordable).
    int illegal_ = 0;
    nlohmann::json firstMismatch_ = nullptr;
};

Counters Run::Read() const {
    Counters c;
    c.money = money_ ? money_->Value() : 0;
    c.slots = slots_ ? slots_->Value() : 0;
    c.speedRank = speedRank_ ? speedRank_->Value() : 0;
    c.addRank = addRank_ ? addRank_->Value() : 0;
    c.level = data_.currentLevelIndex ? data_.currentLevelIndex->Value() : 0;
    c.randomLevel = data_.rndLevelIndex ? data_.rndLevelIndex->Value() : 0;
    return c;
}

int Run::FramesUntil(double t, int most) const {
    // The same sums the clock makes (exact, Clock::BeginFrame) and the same tests the loop makes after them.
    const double time = engine_.GetClock().Time();
    const double step = static_cast<double>(config_.dt);
    const auto reached = [&](int frames) { return (time + step * frames) - t0_ >= t; };
    if (!reached(most)) return most;
    int frames = std::clamp(static_cast<int>(std::ceil((t + t0_ - time) / step)), 1, most);
    while (frames > 1 && reached(frames - 1)) --frames;
    while (!reached(frames)) ++frames;
    return frames;
}

int Run::FramesForStep() const {
    // Anything but the pulse moving, or a complete board (its panel counts its own time): single frames.
    if (!finger_.Idle() || AnySlotBouncing() || PulseHeld() || UI_LevelComplete::IsLevelComplete()) return 1;
    const int most = std::max(1, static_cast<int>(std::floor(config_.idleStep / config_.dt + 1e-6)));
    // Never past the frame on which the player looks next, the watch looks or the next sample is taken.
    int frames = FramesUntil(nextDecision_ - 1e-9, most);
    frames = std::min(frames, FramesUntil(nextLook_, most));
    frames = std::min(frames, FramesUntil(nextSample_ + config_.sampleSeconds, most));
    return frames;
}

// Called by Play only while the finger is free. It checks the chosen gesture against the same view
// the player saw, so the illegal count judges the choice and not what the game did with it.
void Run::Decide() {
    const double now = Now();
    std::optional<BoardView> view = ReadBoard(engine_, data_);
    if (!view) {
        // Without a level nothing is chosen and nothing is counted; the player just tries again
        // soon.
        nextDecision_ = now + kNoLevelWait;
        return;
    }
    log_.Saw(now, *view);
    Decision d = policy_->Decide(*view, now, random_);
    // The wait runs from now, but Play also requires a free finger, so the next decision comes at
    // the later of the two.
    nextDecision_ = now + d.wait;
    if (!d.gesture) return;
    const Gesture& g = *d.gesture;
    switch (g.kind) {
    case Gesture::Kind::Tap:
        ++taps_;
        break;
    case Gesture::Kind::Drag: {
        ++drags_;
        const int from = view->SlotIndexOf(g.fromSlot);
        const int to = view->SlotIndexOf(g.toSlot);
        // A slot that is not in the view has no index to predict with. Leaving the switch here
        // skips only the prediction; the gesture is still made.
        if (from < 0 || to < 0) {
            ++illegal_;
            break;
        }
        const DropKind kind = DropOf(*view, {from, to});
        illegal_ += kind == DropKind::SentHome;
        merges_ += kind == DropKind::Merged;
        // Taken for every drag between known slots, even one that should be sent home, so the
        // game's refusal is checked as well.
        predicted_ = BoardSignature(AfterDrag(*view, {from, to}));
        break;
    }
    case Gesture::Kind::Buy: {
        ++buys_;
        // For sale means that the lock of this very slot is visible and costs no more than the
        // money on the screen.
        bool forSale = false;
        for (const LockView& lock : view->locks)
            forSale = forSale || (lock.slot == g.fromSlot && lock.visible &&
                                  static_cast<double>(lock.price) <= view->money);
        illegal_ += !forSale;
        break;
    }
    case Gesture::Kind::Card: {
        ++cardPresses_;
        const CardView* card = view->Card(g.card);
        illegal_ += !card || card->maxed || static_cast<double>(card->price) > view->money;
        break;
    }
    case Gesture::Kind::Button:
        ++buttons_;
        break;
    }
    if (g.kind == Gesture::Kind::Buy || g.kind == Gesture::Kind::Card) {
        pressView_ = *view;
        pressed_ = g;
    }
    // Illegal gestures are performed too; the count only records them.
    finger_.Start(g);
}

// Compares the whole board with the prediction in the first frame that finds the finger free. The
// prediction is dropped either way, so a drag is checked once at most, and not at all if no board
// can be read by then. Only the first mismatch keeps both boards, for the summary.
void Run::CheckDragOutcome() {
    if (!predicted_ || !finger_.Idle()) return;
    std::optional<BoardView> view = ReadBoard(engine_, data_);
    if (view && BoardSignature(*view) != *predicted_) {
        ++dragMismatches_;
        if (firstMismatch_.is_null())
            firstMismatch_ = {{"t", Now()}, {"expected", *predicted_}, {"got", BoardSignature(*view)}};
    }
    predicted_.reset();
}

void Run::Track() {
    const Counters c = Read();
    const bool levelChanged = c.level != last_.level || c.randomLevel != last_.randomLevel;
    double spentNow = 0;
    auto price = [this](auto pick) -> std::uint64_t { return pressView_ ? pick(*pressView_) : 0; };
    if (!levelChanged && c.slots > last_.slots) {
        const int slot = pressed_ && pressed_->kind == Gesture::Kind::Buy ? pressed_->fromSlot : -1;
        const std::uint64_t cost = price([slot](const BoardView& v) -> std::uint64_t {
            for (const LockView& lock : v.locks)
                if (lock.slot == slot) return lock.price;
            return 0;
        });
        spentNow += static_cast<double>(cost);
        ++slotsBought_;
        ++purchases_;
        log_.Purchase(Now(), cost, slot, "", 0);
    }
    for (auto [rank, before, name] :
         {std::tuple{c.speedRank, last_.speedRank, "speed"}, std::tuple{c.addRank, last_.addRank, "add"}}) {
        if (levelChanged || rank <= before) continue;
        const std::string card = name;
        const std::uint64_t cost = price([&card](const BoardView& v) -> std::uint64_t {
            const CardView* shown = v.Card(card);
            return shown ? shown->price : 0;
        });
        spentNow += static_cast<double>(cost);
        ++purchases_;
        log_.Purchase(Now(), cost, std::nullopt, card, rank);
    }
    if (spentNow > 0) pressView_.reset();
    spent_ += spentNow;
    segmentSpent_ += spentNow;
    if (levelChanged) {
        // Money that goes without a purchase went with a level (a new level may start afresh): not income.
        earnedClosed_ += std::max(0.0, last_.money - segmentMoney_ + segmentSpent_);
        segmentMoney_ = c.money;
        segmentSpent_ = 0;
        log_.LevelChanged(Now(), c.level, c.randomLevel);
    }
    last_ = c;
}

// Feeds the dead-end and quiet-span watch. When no board can be read the look is skipped, which
// leaves open spans running.
void Run::LookAtScreen() {
    // The level-complete panel's button is a way on for the dead-end watch whenever it shows.
    std::optional<BoardView> view = ReadBoard(engine_, data_, true);
    if (!view) return;
    const Liveness live = AnalyseLiveness(*view, static_cast<int>(view->otherButtons.size()));
    std::vector<int> board = BoardSignature(*view);
    // Purchases are compared too, because buying a card need not change any slot. The first half
    // alone would call such a stretch quiet.
    const bool changed = board != boardAtLook_ || purchases_ != purchasesAtLook_;
    boardAtLook_ = std::move(board);
    purchasesAtLook_ = purchases_;
    log_.Look(Now(), *view, live, changed);
}

void Run::TakeSample() {
    const double now = Now();
    Sample s;
    s.t = now;
    s.money = last_.money;
    // Worked out from the money at the sample's two ends, so a long frame adds up as its frames would.
    const double earned = earnedClosed_ + std::max(0.0, last_.money - segmentMoney_ + segmentSpent_);
    s.incomePerSecond = now > lastSampleT_ ? earned / (now - lastSampleT_) : 0;
    s.spent = spent_;
    s.purchases = purchases_;
    s.slotsBought = slotsBought_;
    s.speedRank = last_.speedRank;
    s.addRank = last_.addRank;
    s.levelIndex = last_.level;
    if (std::optional<BoardView> view = ReadBoard(engine_, data_)) {
        s.pulseIncomePerSecond = PulseIncome(*view);
        s.meanPieceLevel = MeanPieceLevel(*view);
        for (const LockView& lock : view->locks)
            if (lock.visible && (!s.cheapestPrice || lock.price < *s.cheapestPrice))
                s.cheapestPrice = lock.price;
        for (const CardView& card : view->cards)
            if (!card.maxed && (!s.cheapestPrice || card.price < *s.cheapestPrice))
                s.cheapestPrice = card.price;
    }
    log_.AddSample(s);
    earnedClosed_ = 0;
    segmentMoney_ = last_.money;
    segmentSpent_ = 0;
    lastSampleT_ = now;
}

tl::expected<void, std::string> Run::Play() {
    if (!policy_) return tl::unexpected("no player called '" + config_.policy + "'");
    if (auto up = PlayUntilLevel(game_, config_.dt); !up) return up;
    gameFrames_ = static_cast<std::int64_t>(engine_.GetClock().FrameCount());
    t0_ = engine_.GetClock().Time();
    last_ = Read();
    segmentMoney_ = last_.money;
    const double end = config_.hours * 3600.0;
    TakeSample();
    while (Now() < end) {
        if (finger_.Idle() && Now() >= nextDecision_ - 1e-9) Decide();
        const int frames = FramesForStep();
        const std::size_t recorded = script_.size();
        if (auto pressed = finger_.BeforeFrame(engine_, config_.recordScript ? &script_ : nullptr); !pressed)
            return tl::unexpected("at " + std::to_string(Now()) + " s: " + pressed.error());
        // A script event runs before the first frame whose time has reached it: half a frame before the
        // end of this one.
        for (std::size_t i = recorded; i < script_.size(); ++i)
            script_[i].t = engine_.GetClock().Time() + 0.5 * static_cast<double>(config_.dt);
        if (frames > 1) ReadPay(payBefore_);
        game_.Frame(config_.dt, frames);
        ++frames_;
        gameFrames_ += frames;
        if (frames > 1) {
            ++longFrames_;
            ReadPay(payAfter_);
            longFramesChanged_ += payAfter_ != payBefore_;
        }
        finger_.AfterFrame(config_.dt * static_cast<float>(frames));
        Track();
        CheckDragOutcome();
        if (Now() >= nextLook_) {
            LookAtScreen();
            nextLook_ += kLookSeconds;
        }
        if (Now() >= nextSample_ + config_.sampleSeconds) {
            nextSample_ += config_.sampleSeconds;
            TakeSample();
        }
        const auto& complete = game_.Play().Completions();
        if (config_.untilComplete && !complete.empty() && Now() >= complete.front().t - t0_ + kAfterComplete)
            break;
    }
    log_.Finish(Now());
    return {};
}

nlohmann::json Run::Script() const {
    nlohmann::json script = nlohmann::json::array();
    for (const ScriptEvent& e : script_) script.push_back(ScriptEntry(e));
    return script;
}

nlohmann::json Run::Summary(double wallSeconds) const {
    nlohmann::json final = {{"money", last_.money},          {"spent", spent_},
                            {"purchases", purchases_},       {"slots_bought", slotsBought_},
                            {"speed_rank", last_.speedRank}, {"add_rank", last_.addRank},
                            {"level_index", last_.level},    {"random_level_index", last_.randomLevel}};
    return {{"policy", config_.policy},
            {"seed", config_.seed},
            {"hours", config_.hours},
            {"level_set", config_.levelFile ? *config_.levelFile : std::string("game")},
            {"dt", config_.dt},
            {"idle_step", config_.idleStep},
            {"taps_per_second",
             config_.tapsPerSecond ? nlohmann::json(*config_.tapsPerSecond) : nlohmann::json(nullptr)},
            {"frames", frames_},
            {"game_frames", gameFrames_},
            {"long_frames", {{"taken", longFrames_}, {"pay_changed", longFramesChanged_}}},
            {"game_seconds", Now()},
            {"level_start", t0_},
            {"wall_seconds", wallSeconds},
            {"final", final},
            {"milestones", log_.Milestones()},
            {"dead_ends", log_.DeadEnds()},
            {"quiet_spans", log_.QuietSpans()},
            {"gestures",
             {{"taps", taps_},
              {"drags", drags_},
              {"merges", merges_},
              {"illegal", illegal_},
              {"buys", buys_},
              {"cards", cardPresses_},
              {"buttons", buttons_},
              {"missed_pickups", finger_.MissedPickUps()},
              {"drag_mismatches", dragMismatches_},
              {"first_mismatch", firstMismatch_}}}};
}

} // namespace

tl::expected<void, std::string> PlayUntilLevel(Game& game, float dt) {
    Engine& engine = game.GetEngine();
    while (!PlacementPointManager::instance && engine.GetClock().Time() < kStartTimeout) game.Frame(dt);
    if (!PlacementPointManager::instance) return tl::unexpected(std::string("the level never started"));
    game.Frame(dt); // the level's own first frame
    return {};
}

std::string RunName(const RunConfig& config) {
    std::string name = config.policy;
    if (config.tapsPerSecond) {
        char taps[32];
        std::snprintf(taps, sizeof taps, "-taps%g", *config.tapsPerSecond);
        name += taps;
    }
    return name + "-seed" + std::to_string(config.seed);
}

tl::expected<RunOutput, std::string> PlayRun(const RunConfig& config) {
    const auto wallStart = std::chrono::steady_clock::now();
    CommandLine cl;
    cl.headless = true;
    cl.seed = config.seed;
    cl.assetDir = config.assetDir;
    cl.level = config.levelFile;
    cl.now = kRunStartTime;
    const bool fresh = !config.dataDir;
    const std::filesystem::path dir = fresh ? FreshDataDir(config) : std::filesystem::path(*config.dataDir);
    if (dir.empty()) return tl::unexpected(std::string("cannot make a data folder for the run"));
    cl.dataDir = dir.string();
    tl::expected<RunOutput, std::string> result;
    {
        auto game = Game::Start(cl);
        if (!game) {
            result = tl::unexpected(game.error());
        } else {
            Run run(config, **game);
            if (auto played = run.Play(); !played) {
                result = tl::unexpected(played.error());
            } else {
                const double wall =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
                result = RunOutput{run.Log().Csv(), run.Summary(wall), run.Script(), run.GameFrames(),
                                   (*game)->Play().Json()};
            }
        }
    }
    std::error_code ec;
    if (fresh) std::filesystem::remove_all(dir, ec);
    return result;
}

} // namespace orbisk::sim
