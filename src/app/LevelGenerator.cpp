#include "app/LevelGenerator.h"

#include "progression/UnlockCost.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string_view>

namespace orbisk {

using Tavel::Cref::CrefBrain;

namespace {

// A rule's steps: far past any board a player reaches, and small enough that the fully grown board's
// index stays a level index.
constexpr int kMostEvery = 1000;
// 2^64, the first amount past the largest price (kMaxPrice) as a double.
constexpr double kPastLargestPrice = 18446744073709551616.0;
// The data files a level file names, each read in place into the generator's copy of the base.
constexpr std::string_view kDataKeys[] = {"numberColors", "spawnLists", "unlockCost", "speedList"};
constexpr std::string_view kCardKeys[] = {"speed", "add"};

// `base` to the power `exponent` by squaring: a fixed sequence of IEEE products for every exponent,
// so the same on every machine (a library pow may round differently from one to the next).
double Power(double base, std::int64_t exponent) {
    double result = 1;
    while (exponent > 0) {
        if (exponent % 2 == 1) result *= base;
        exponent /= 2;
        if (exponent > 0) base *= base;
    }
    return result;
}

// A price times `scale`, rounded to whole money; at most the largest price.
std::uint64_t Scaled(std::uint64_t price, double scale) {
    if (price == 0) return 0;
    const double scaled = static_cast<double>(price) * scale;
    if (!(scaled < kPastLargestPrice)) return kMaxPrice; // also an infinite scale
    return static_cast<std::uint64_t>(std::round(scaled));
}

// `prices` spread over `count` entries when it has fewer: entry i is read at i / (count - 1) of the
// way along the list, between its two neighbours there. Whole numbers but for the one part of a
// step between them, so every machine gets the same prices.
std::vector<std::uint64_t> Stretched(const std::vector<std::uint64_t>& prices, std::size_t count) {
    if (prices.size() >= count || prices.size() < 2) {
        std::vector<std::uint64_t> kept = prices;
        kept.resize(std::max(prices.size(), count), prices.empty() ? 0 : prices.back());
        return kept;
    }
    // (Both below the loader's limit of slots on a board, so their product fits even in 32 bits.)
    const std::size_t span = prices.size() - 1;
    const std::size_t steps = count - 1;
    std::vector<std::uint64_t> stretched;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = i * span / steps;
        const std::size_t rest = i * span % steps;
        const std::uint64_t low = prices[at];
        if (rest == 0) {
            stretched.push_back(low);
            continue;
        }
        const std::uint64_t rise = prices[at + 1] - low; // the list never falls (the loader checks)
        const double part = static_cast<double>(rise) / static_cast<double>(steps);
        const double between = part * static_cast<double>(rest);
        stretched.push_back(low + static_cast<std::uint64_t>(std::round(between)));
    }
    return stretched;
}

nlohmann::json ScaledList(const std::vector<std::uint64_t>& prices, double scale) {
    nlohmann::json list = nlohmann::json::array();
    for (std::uint64_t price : prices) list.push_back(Scaled(price, scale));
    return list;
}

nlohmann::json SlotFile(const SlotDescription& slot) {
    nlohmann::json file = {{"id", slot.id}};
    if (slot.kind == PlacementPointType::main) file["kind"] = "main";
    if (!slot.hasLock)
        file["lock"] = false;
    else if (slot.startUnlocked)
        file["unlocked"] = true;
    file["costMultiplier"] = slot.costMultiplier;
    return file;
}

// A slot past a line's end: locked, its price factor a step past the last two of the line.
SlotDescription SlotAfter(const std::vector<SlotDescription>& line, int id) {
    SlotDescription slot;
    slot.id = id;
    const float last = line.empty() ? 1.0f : line.back().costMultiplier;
    const float before = line.size() < 2 ? last : line[line.size() - 2].costMultiplier;
    const float rise = std::max(0.0f, last - before);
    slot.costMultiplier = last + rise;
    return slot;
}

LoadResult<GrowthRule> ReadGrowth(const JsonField& field, int baseCount, int most, const char* what) {
    GrowthRule rule{baseCount, 0, baseCount};
    if (!field.Present()) {
        if (baseCount > most)
            return field.Fail("a rule keeping the base's " + std::to_string(baseCount) + " " + what +
                              " within " + std::to_string(most));
        return rule;
    }
    ORBISK_TRY(object, field.Object());
    if (auto known = object.OnlyKeys({"from", "every", "most"}); !known) return tl::unexpected(known.error());
    ORBISK_TRY(top, object["most"].Int());
    if (top < 1 || top > most)
        return object["most"].Fail("at most " + std::to_string(most) + " " + what +
                                   " (what a phone shows of the board), and at least 1");
    ORBISK_TRY(from, object["from"].Int(baseCount));
    if (from < 1 || from > top)
        return object["from"].Fail(std::string("a number of ") + what + " from 1 to most");
    ORBISK_TRY(every, object["every"].Int());
    if (every < 0 || every > kMostEvery)
        return object["every"].Fail("a whole number of steps from 0 (never) to " +
                                    std::to_string(kMostEvery));
    rule = {from, every, top};
    return rule;
}

LoadResult<double> AtLeast(const JsonField& field, double least, const char* expected) {
    ORBISK_TRY(value, field.Double());
    if (!(value >= least)) return field.Fail(expected);
    return value;
}

// The base level file, with the data files it names read in place: the generated levels change
// their contents, and they must not read any file once the game runs.
LoadResult<nlohmann::json> FileWithDataInPlace(const JsonDocument& doc,
                                               const std::filesystem::path& assetDir) {
    nlohmann::json file = doc.root;
    const JsonField root = JsonField::Root(doc);
    // Only a file name is replaced; anything else is left for the loader to judge.
    auto inPlace = [&assetDir](const JsonField& field, nlohmann::json& parent,
                               std::string_view key) -> LoadResult<void> {
        if (!field.Present() || !field.Raw()->is_string()) return {};
        ORBISK_TRY(relative, field.AssetName());
        ORBISK_TRY(data, LoadJsonFile(assetDir / relative));
        parent[std::string(key)] = data->root;
        return {};
    };
    for (std::string_view key : kDataKeys)
        if (auto ok = inPlace(root[key], file, key); !ok) return tl::unexpected(ok.error());
    if (root["cards"].IsObject())
        for (std::string_view key : kCardKeys)
            if (auto ok = inPlace(root["cards"][key], file["cards"], key); !ok)
                return tl::unexpected(ok.error());
    return file;
}

} // namespace

int GrowthRule::At(std::int64_t step) const {
    if (every <= 0 || step <= 0) return from;
    const std::int64_t grown = static_cast<std::int64_t>(from) + step / every;
    return static_cast<int>(std::min<std::int64_t>(grown, most));
}

std::int64_t GrowthRule::Full() const {
    if (every <= 0) return 0;
    return static_cast<std::int64_t>(most - from) * every;
}

LoadResult<LevelGenerator> LevelGenerator::Read(const JsonField& field, const std::filesystem::path& assetDir,
                                                int authoredLevels, const CrefBrain& brain) {
    ORBISK_TRY(object, field.Object());
    if (auto known = object.OnlyKeys(
            {"base", "name", "lines", "columns", "multipliers", "prices", "spawns", "palettes"});
        !known)
        return tl::unexpected(known.error());
    LevelGenerator generator;
    generator.firstIndex_ = authoredLevels;
    generator.assetDir_ = assetDir;

    ORBISK_TRY(baseName, object["base"].AssetName());
    ORBISK_TRY(baseDoc, LoadJsonFile(assetDir / baseName));
    ORBISK_TRY(file, FileWithDataInPlace(*baseDoc, assetDir));
    AssetStore scratch; // what checking the base and the rules loads is not kept
    ORBISK_TRY(base, ReadLevelDescription(JsonDocument{baseDoc->file, file}, assetDir, scratch, brain));
    if (base.kit) return object["base"].Fail("a merge board's level file (not the kit level)");
    generator.file_ = std::move(file);
    Base& b = generator.base_;
    b.lines = base.lines;
    for (const LineDescription& line : base.lines)
        for (const SlotDescription& slot : line.slots) b.nextId = std::max(b.nextId, slot.id + 1);
    for (const SlotDescription& slot : base.tray) b.nextId = std::max(b.nextId, slot.id + 1);
    b.unlockCosts = base.unlockCost->costs;
    b.unlockAdditive = base.unlockCost->additive;
    b.speedCardCosts = base.speedCard->costList;
    b.addCardCosts = base.addCard->costList;
    for (const SpawnList& list : base.spawnLists->spawnLists) b.spawnLists.push_back(list.spawnList);
    b.boardTopZ = base.layout.boardTopZ;
    b.lineSpacing = base.layout.lineSpacing;

    GeneratedLevelRules& rules = generator.rules_;
    ORBISK_TRY(name, object["name"].NonEmptyString());
    rules.name = name;
    ORBISK_TRY(lines, ReadGrowth(object["lines"], static_cast<int>(base.lines.size()), kMostLines, "lines"));
    ORBISK_TRY(columns,
               ReadGrowth(object["columns"], static_cast<int>(base.LongestLine()), kMostColumns, "columns"));
    rules.lines = lines;
    rules.columns = columns;

    const JsonField multipliers = object["multipliers"];
    if (multipliers.Present()) {
        ORBISK_TRY(m, multipliers.Object());
        if (auto known = m.OnlyKeys({"step", "most"}); !known) return tl::unexpected(known.error());
        ORBISK_TRY(step, AtLeast(m["step"], 0, "a rise of 0 or more per step"));
        ORBISK_TRY(most, AtLeast(m["most"], 0, "the highest multiplier, above 0"));
        if (!(most > 0)) return m["most"].Fail("the highest multiplier, above 0");
        rules.multiplierStep = step;
        rules.mostMultiplier = most;
    }

    ORBISK_TRY(prices, object["prices"].Object());
    if (auto known = prices.OnlyKeys({"factor"}); !known) return tl::unexpected(known.error());
    ORBISK_TRY(factor, prices["factor"].Double());
    // Every generated level then asks more than every level before it.
    if (!(factor > 1)) return prices["factor"].Fail("a price factor per level above 1");
    rules.priceFactor = factor;

    const JsonField spawns = object["spawns"];
    if (spawns.Present()) {
        ORBISK_TRY(sp, spawns.Object());
        if (auto known = sp.OnlyKeys({"every", "highest"}); !known) return tl::unexpected(known.error());
        ORBISK_TRY(every, sp["every"].Int());
        if (every < 0 || every > kMostEvery)
            return sp["every"].Fail("a whole number of steps from 0 (never) to " +
                                    std::to_string(kMostEvery));
        ORBISK_TRY(highest, sp["highest"].Int());
        if (highest < 0 || highest >= base.levels)
            return sp["highest"].Fail("a piece level from 0 to " + std::to_string(base.levels - 1));
        rules.spawnEvery = every;
        rules.highestSpawn = highest;
    }

    const JsonField palettes = object["palettes"];
    ORBISK_TRY(paletteCount, palettes.ArraySize());
    if (paletteCount == 0) return palettes.Fail("at least one palette");
    for (std::size_t i = 0; i < paletteCount; ++i) {
        ORBISK_TRY(palette, palettes[i].Object());
        if (auto known = palette.OnlyKeys({"numberColors", "colors", "ui"}); !known)
            return tl::unexpected(known.error());
        rules.palettes.push_back(*palette.Raw());
    }

    // Boards only grow with the step: the smallest is the first, and from the step where every rule
    // has stopped growing the boards differ only in prices, multipliers and palette. Reading the first
    // and the fully grown one in each palette checks every board the rules can make.
    std::int64_t full = std::max<std::int64_t>({1, rules.lines.Full(), rules.columns.Full()});
    if (rules.spawnEvery > 0)
        full = std::max<std::int64_t>(full, std::int64_t{rules.highestSpawn} * rules.spawnEvery);
    std::vector<std::int64_t> steps{1};
    for (std::size_t i = 0; i < paletteCount; ++i) steps.push_back(full + static_cast<std::int64_t>(i));
    // (kMostEvery keeps the fully grown board's index far inside the level indices.)
    for (std::int64_t step : steps) {
        const auto index = static_cast<int>(std::int64_t{authoredLevels} + step - 1);
        ORBISK_TRY(level, generator.Generate(index, scratch, brain));
        (void)level;
    }
    return generator;
}

nlohmann::json LevelGenerator::Lines(std::int64_t step, std::size_t& purchasable) const {
    const int lineCount = rules_.lines.At(step);
    const auto columns = static_cast<std::size_t>(rules_.columns.At(step));
    int nextId = base_.nextId;
    purchasable = 0;
    nlohmann::json lines = nlohmann::json::array();
    for (int i = 0; i < lineCount; ++i) {
        const bool copied = i >= static_cast<int>(base_.lines.size());
        const LineDescription& from = copied ? base_.lines.back() : base_.lines[static_cast<std::size_t>(i)];
        std::vector<SlotDescription> slots;
        for (std::size_t j = 0; j < columns; ++j) {
            if (j < from.slots.size()) {
                slots.push_back(from.slots[j]);
                if (copied) slots.back().id = nextId++;
            } else {
                slots.push_back(SlotAfter(slots, nextId++));
            }
        }
        // Kept apart from the product, so no compiler fuses the two into one rounding.
        const double rise = rules_.multiplierStep * static_cast<double>(step);
        const double multiplier =
            std::max<double>(from.multiplier, std::min(rules_.mostMultiplier, from.multiplier + rise));
        nlohmann::json line = {{"multiplier", multiplier},
                               {"defaultPlacementPointCount", from.defaultPlacementPointCount},
                               {"slots", nlohmann::json::array()}};
        for (const SlotDescription& slot : slots) {
            line["slots"].push_back(SlotFile(slot));
            if (slot.hasLock && !slot.startUnlocked) ++purchasable;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

JsonDocument LevelGenerator::LevelFile(int index) const {
    const std::int64_t step = std::max<std::int64_t>(1, std::int64_t{index} - firstIndex_ + 1);
    JsonDocument doc{"game.json, generated level at index " + std::to_string(index), file_};
    nlohmann::json& level = doc.root;
    level["name"] = rules_.name + " " + std::to_string(std::int64_t{index} + 1);

    std::size_t purchasable = 0;
    level["lines"] = Lines(step, purchasable);
    const int added = rules_.lines.At(step) - static_cast<int>(base_.lines.size());
    const float lift = base_.lineSpacing * static_cast<float>(added);
    // The loader reads anything but an object there as the default layout.
    if (!level["layout"].is_object()) level["layout"] = nlohmann::json::object();
    level["layout"]["boardTopZ"] = base_.boardTopZ + lift;

    // Prices: the unlock list stretched over the board's purchases, then everything scaled.
    const double scale = Power(rules_.priceFactor, step);
    level["unlockCost"]["costs"] = ScaledList(Stretched(base_.unlockCosts, purchasable + 1), scale);
    level["unlockCost"]["additive"] = Scaled(base_.unlockAdditive, scale);
    level["cards"]["speed"]["costList"] = ScaledList(base_.speedCardCosts, scale);
    level["cards"]["add"]["costList"] = ScaledList(base_.addCardCosts, scale);

    // The tray gives higher pieces, a list for every column a line can have.
    const std::int64_t shift = rules_.spawnEvery > 0 ? step / rules_.spawnEvery : 0;
    nlohmann::json spawnLists = nlohmann::json::array();
    const std::size_t listCount =
        std::max(base_.spawnLists.size(), static_cast<std::size_t>(rules_.columns.At(step)));
    for (std::size_t i = 0; i < listCount; ++i) {
        const std::vector<int>& from = base_.spawnLists[std::min(i, base_.spawnLists.size() - 1)];
        nlohmann::json list = nlohmann::json::array();
        for (int pieceLevel : from) {
            const std::int64_t raised = std::min<std::int64_t>(rules_.highestSpawn, pieceLevel + shift);
            list.push_back(std::max<std::int64_t>(pieceLevel, raised));
        }
        spawnLists.push_back({{"spawnList", std::move(list)}});
    }
    level["spawnLists"] = {{"spawnLists", std::move(spawnLists)}};

    const nlohmann::json& palette = rules_.palettes[static_cast<std::size_t>(
        (step - 1) % static_cast<std::int64_t>(rules_.palettes.size()))];
    if (palette.contains("numberColors")) level["numberColors"] = palette["numberColors"];
    nlohmann::json look = nlohmann::json::object();
    for (const char* key : {"colors", "ui"})
        if (palette.contains(key)) look[key] = palette[key];
    if (!level["look"].is_object()) level["look"] = nlohmann::json::object();
    level["look"].merge_patch(look);
    return doc;
}

LoadResult<LevelDescription> LevelGenerator::Generate(int index, AssetStore& assets,
                                                      const CrefBrain& brain) const {
    if (index < firstIndex_)
        return tl::unexpected(LoadError{"game.json", "generated",
                                        "a level past the " + std::to_string(firstIndex_) +
                                            " authored ones, not index " + std::to_string(index)});
    const JsonDocument doc = LevelFile(index);
    return ReadLevelDescription(doc, assetDir_, assets, brain);
}

} // namespace orbisk
