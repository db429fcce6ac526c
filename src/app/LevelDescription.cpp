/*
 * Turns a parsed level file into a checked LevelDescription, stopping at the first field that
 * breaks a rule and returning an error for that field. ReadLevelDescription drives the work:
 * shared variables, layout and look come first, then lines and tray, then the data assets. The
 * order matters because later checks lean on earlier results: the longest line sets how many
 * colours and spawn lists are needed, the slots to buy set how many prices, and the speed table's
 * size limits the speed card. Loaded assets are handed to the caller's AssetStore, and the
 * description keeps only plain pointers to them.
 */
#include "app/LevelDescription.h"

#include "app/CrefField.h"
#include "cref/Crefs.h"
#include "progression/UpgradeCard.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>

namespace orbisk {

using Tavel::Cref::CrefBrain;

// Counts every slot, locked or not, because a locked slot can be opened later. Gives 0 when there
// are no lines, so the checks that use it run only after the lines have been read.
std::size_t LevelDescription::LongestLine() const {
    std::size_t longest = 0;
    for (const LineDescription& line : lines) longest = std::max(longest, line.slots.size());
    return longest;
}

namespace {

// Limits of what a level file may ask for, far above anything authored (10 piece levels,
// 5 lines of 5 slots, a tray of 4). They keep a mistyped number from making a template per
// piece level by the billion or a board that cannot fit in memory.
constexpr int kMaxPieceLevels = 100;
// Checked together with the two limits below, since neither of the first two is enough alone: 1000
// lines of 1000 slots would pass both and still ask for 1,000,000 slots, which the board total of
// 20000 refuses.
constexpr std::size_t kMaxLines = 1000;
constexpr std::size_t kMaxSlotsPerLine = 1000;
constexpr std::size_t kMaxBoardSlots = 20000;
constexpr std::size_t kMaxTraySlots = 100;
// How many ranks of a card without a maximum are checked for prices that never fall: far past
// any rank a level sees, and past the last rank (300) where the steps beyond a list change.
constexpr std::int32_t kUnboundedRanksChecked = 1000;

// Looks up each shared variable by the name the file gives and the type it must have. The result
// holds plain pointers, so the level must not be used after the variables they point to are gone.
LoadResult<LevelCrefs> ReadCrefs(const JsonField& field, const CrefBrain& brain) {
    using namespace Tavel::Cref;
    LevelCrefs c;
    ORBISK_TRY(money, ReadCref<CrefDOUBLE>(field["money"], brain, "DOUBLE"));
    ORBISK_TRY(moneyReal, ReadCref<CrefULONG>(field["moneyReal"], brain, "ULONG"));
    c.money = money;
    c.moneyReal = moneyReal;
    ORBISK_TRY(canAdd, ReadCref<CrefBOOL>(field["canAdd"], brain, "BOOL"));
    ORBISK_TRY(tutorial, ReadCref<CrefBOOL>(field["tutorial"], brain, "BOOL"));
    ORBISK_TRY(unlockLevel, ReadCref<CrefINT>(field["unlockLevel"], brain, "INT"));
    ORBISK_TRY(rounds, ReadCref<CrefINT>(field["roundsToEarnMoney"], brain, "INT"));
    ORBISK_TRY(speed, ReadCref<CrefFLOAT>(field["speed"], brain, "FLOAT"));
    ORBISK_TRY(currentSpeed, ReadCref<CrefFLOAT>(field["currentSpeed"], brain, "FLOAT"));
    ORBISK_TRY(speedUpgrade, ReadCref<CrefINT>(field["speedUpgrade"], brain, "INT"));
    c.canAdd = canAdd;
    c.tutorial = tutorial;
    c.unlockLevel = unlockLevel;
    c.roundsToEarnMoney = rounds;
    ORBISK_TRY(addRank, ReadCref<CrefINT>(field["addCardRank"], brain, "INT"));
    ORBISK_TRY(spawnNumber, ReadCref<CrefEvent>(field["spawnNumber"], brain, "EVENT"));
    c.addCardRank = addRank;
    c.spawnNumber = spawnNumber;
    c.speed = speed;
    c.currentSpeed = currentSpeed;
    c.speedUpgrade = speedUpgrade;
    // This key and the two after it are optional. When one is left out its pointer stays null, so
    // code that uses it must test it first; when it is given, a failed lookup still fails the
    // whole level.
    if (field["currentLevel"].Present()) {
        ORBISK_TRY(current, ReadCref<CrefINT>(field["currentLevel"], brain, "INT"));
        c.currentLevel = current;
    }
    if (field["levelEarnings"].Present()) {
        ORBISK_TRY(earnings, ReadCref<CrefDOUBLE>(field["levelEarnings"], brain, "DOUBLE"));
        c.levelEarnings = earnings;
    }
    if (field["lastingMultiplier"].Present()) {
        ORBISK_TRY(lasting, ReadCref<CrefFLOAT>(field["lastingMultiplier"], brain, "FLOAT"));
        c.lastingMultiplier = lasting;
    }
    return c;
}

LoadResult<float> PositiveFloat(const JsonField& field, float fallback) {
    ORBISK_TRY(v, field.Float(fallback));
    // The negated test also refuses NaN, which compares false with everything and would slip
    // through a plain v <= 0.
    if (!(v > 0)) return field.Fail("a number above 0");
    return v;
}

// Like PositiveFloat, but zero passes, for settings where 0 is a meaningful value, such as
// textCombineSeconds, where it gives every payout its own text.
LoadResult<float> NonNegativeFloat(const JsonField& field, float fallback) {
    ORBISK_TRY(v, field.Float(fallback));
    if (!(v >= 0)) return field.Fail("a number at or above 0");
    return v;
}

// Starts from BoardLayout's own defaults and passes them as fallbacks, so a file lists only what
// differs. A missing layout gives the defaults unchanged.
LoadResult<BoardLayout> ReadLayout(const JsonField& field) {
    BoardLayout l;
    if (!field.Present()) return l;
    ORBISK_TRY(slotSpacing, PositiveFloat(field["slotSpacing"], l.slotSpacing));
    ORBISK_TRY(lineSpacing, PositiveFloat(field["lineSpacing"], l.lineSpacing));
    ORBISK_TRY(traySpacing, PositiveFloat(field["traySpacing"], l.traySpacing));
    // Positions may be negative, as trayZ is by default, so they are read without a range check;
    // only spacings and distances are limited.
    ORBISK_TRY(top, field["boardTopZ"].Float(l.boardTopZ));
    ORBISK_TRY(tray, field["trayZ"].Float(l.trayZ));
    ORBISK_TRY(squeeze, field["connectedSqueeze"].Float(l.connectedSqueeze));
    ORBISK_TRY(trayX, field["trayX"].Float(l.trayX));
    // The squeeze moves connected slots towards the first one, so at a full slotSpacing neighbours
    // would land on the same spot. It is compared with the spacing just read, not the default:
    // with slotSpacing 1.3, 0.12 passes and 1.3 is refused.
    if (squeeze < 0 || squeeze >= slotSpacing)
        return field["connectedSqueeze"].Fail("a number in [0, slotSpacing)");
    ORBISK_TRY(column, field["multiplierColumn"].Bool(l.multiplierColumn));
    // Falls back to the slotSpacing read above rather than to the struct's 1.3, so a file that
    // widens its slots moves the multiplier column along with them.
    ORBISK_TRY(multiplierSpacing, PositiveFloat(field["multiplierSpacing"], slotSpacing));
    ORBISK_TRY(dotRoom, NonNegativeFloat(field["dotRoom"], l.dotRoom));
    ORBISK_TRY(dotRecentre, NonNegativeFloat(field["dotRecentre"], l.dotRecentre));
    ORBISK_TRY(fit, field["fitToScreen"].Bool(l.fitToScreen));
    // Falls back to this file's lineSpacing, which means no spreading. With the struct's default
    // of 1.6 instead, a file that sets only lineSpacing to 2.0 would fail the next check.
    ORBISK_TRY(maxSpacing, PositiveFloat(field["maxLineSpacing"], lineSpacing));
    if (maxSpacing < lineSpacing) return field["maxLineSpacing"].Fail("a number at or above lineSpacing");
    ORBISK_TRY(lane, field["textLane"].Float(l.textLane));
    ORBISK_TRY(textHeight, field["textHeight"].Float(l.textHeight));
    ORBISK_TRY(riseTo, field["textRiseTo"].Float(l.textRiseTo));
    ORBISK_TRY(combine, NonNegativeFloat(field["textCombineSeconds"], l.textCombineSeconds));
    ORBISK_TRY(sideStep, NonNegativeFloat(field["textSideStep"], l.textSideStep));
    l.slotSpacing = slotSpacing;
    l.lineSpacing = lineSpacing;
    l.boardTopZ = top;
    l.trayZ = tray;
    l.traySpacing = traySpacing;
    l.trayX = trayX;
    l.connectedSqueeze = squeeze;
    l.multiplierColumn = column;
    l.multiplierSpacing = multiplierSpacing;
    l.dotRoom = dotRoom;
    l.dotRecentre = dotRecentre;
    l.fitToScreen = fit;
    l.maxLineSpacing = maxSpacing;
    l.textLane = lane;
    l.textHeight = textHeight;
    l.textRiseTo = riseTo;
    l.textCombineSeconds = combine;
    l.textSideStep = sideStep;
    return l;
}

// Reads a slot of a line or of the tray. Whether an id is unique can't be judged from one slot, so
// ReadLevelDescription checks that afterwards.
LoadResult<SlotDescription> ReadSlot(const JsonField& field, bool onTray) {
    SlotDescription s;
    ORBISK_TRY(object, field.Object());
    ORBISK_TRY(id, object["id"].Int());
    s.id = id;
    // A tray slot takes nothing but its id from the file; kind, lock, unlocked and costMultiplier
    // are not looked at. Its startUnlocked stays false although it has no lock, so test hasLock as
    // well before treating a slot as closed.
    if (onTray) {
        s.kind = PlacementPointType::table;
        s.hasLock = false;
        return s;
    }
    ORBISK_TRY(kind, object["kind"].String("normal"));
    if (kind == "main")
        s.kind = PlacementPointType::main;
    else if (kind != "normal")
        return object["kind"].Fail("\"normal\" or \"main\" (tray slots are listed under \"tray\")");
    ORBISK_TRY(hasLock, object["lock"].Bool(true));
    ORBISK_TRY(unlocked, object["unlocked"].Bool(false));
    s.hasLock = hasLock;
    // A slot without a lock counts as open whatever "unlocked" says, so ReadLine's run check and
    // the count of slots to buy need no special case for it.
    s.startUnlocked = unlocked || !hasLock;
    ORBISK_TRY(factor, object["costMultiplier"].Float(1.0f));
    // Zero is allowed here, while a negative factor or NaN is refused.
    if (!(factor >= 0)) return object["costMultiplier"].Fail("a price factor of zero or more");
    s.costMultiplier = factor;
    return s;
}

LoadResult<LineDescription> ReadLine(const JsonField& field) {
    LineDescription line;
    ORBISK_TRY(object, field.Object());
    ORBISK_TRY(multiplier, object["multiplier"].Float(line.multiplier));
    if (!(multiplier > 0)) return object["multiplier"].Fail("a number above 0");
    // The base count must be at least 1 before it is compared with the slot count below: cast to
    // an unsigned size, a negative number would become a huge one and give a misleading error.
    ORBISK_TRY(base, object["defaultPlacementPointCount"].Int(line.defaultPlacementPointCount));
    if (base < 1) return object["defaultPlacementPointCount"].Fail("a whole number of at least 1");
    line.multiplier = multiplier;
    line.defaultPlacementPointCount = base;
    const JsonField slots = object["slots"];
    ORBISK_TRY(count, slots.ArraySize());
    // The multiplier point rests after the base slots, so a line needs at least that many.
    if (count < static_cast<std::size_t>(base))
        return slots.Fail("at least defaultPlacementPointCount (" + std::to_string(base) + ") slots");
    // Set from the first locked slot on; any open slot after it is refused. Open, open, locked
    // passes, as does a line with every slot locked, but open, locked, open fails at the third
    // slot.
    bool lockedSeen = false;
    for (std::size_t i = 0; i < count; ++i) {
        ORBISK_TRY(slot, ReadSlot(slots[i], false));
        // Inserting a dropped piece relies on this: a locked slot never stands
        // between a full slot and a free unlocked one.
        if (slot.startUnlocked && lockedSeen)
            return slots[i]["unlocked"].Fail("open slots to form one run from the line's first slot");
        lockedSeen = lockedSeen || !slot.startUnlocked;
        line.slots.push_back(slot);
    }
    return line;
}

// A data asset written in place as an object, or named by its file under the asset folder.
struct DataSource {
    // Null when the data stands in place. The root then points into the level's own document,
    // which the caller must keep alive while the source is read.
    std::shared_ptr<const JsonDocument> doc; // keeps a loaded file alive
    JsonField root;
    std::string name;
};

// Gives the loaders below one way to read both forms. The name doubles as the asset's name: the
// relative path for a file, or the level file and field path joined by "#" for data in place, so
// that two blocks in one file get different names.
LoadResult<DataSource> OpenData(const JsonField& field, const std::filesystem::path& assetDir) {
    if (field.IsObject()) return DataSource{nullptr, field, field.File() + "#" + field.Path()};
    if (!field.Present() || field.Raw()->is_string() == false)
        return field.Fail("the name of a data file under the asset folder, or the data itself as an object");
    ORBISK_TRY(relative, field.AssetName());
    ORBISK_TRY(doc, LoadJsonFile(assetDir / relative));
    return DataSource{doc, JsonField::Root(*doc), relative};
}

LoadResult<const NumberColors*> LoadPalette(const JsonField& field, const std::filesystem::path& assetDir,
                                            AssetStore& assets) {
    ORBISK_TRY(source, OpenData(field, assetDir));
    // Levels that name the same palette file share one asset when they load into the same store.
    // The size check stays with the caller, because a palette long enough for one level may be too
    // short for another.
    if (auto* known = assets.Find<NumberColors>(source.name)) return static_cast<const NumberColors*>(known);
    ORBISK_TRY(palette, ReadNumberColors(source.root));
    palette->SetName(source.name);
    return static_cast<const NumberColors*>(&assets.Add(std::move(palette)));
}

// Takes the level's own limits as arguments, and does not look for an asset already in the store
// as LoadPalette does, so the checks run against each level that names the list. Lists beyond the
// needed columns are still checked and kept.
LoadResult<const NumberTableSpawnList*> LoadSpawnLists(const JsonField& field,
                                                       const std::filesystem::path& assetDir,
                                                       AssetStore& assets, int levels, std::size_t columns) {
    ORBISK_TRY(source, OpenData(field, assetDir));
    const JsonField lists = source.root["spawnLists"];
    ORBISK_TRY(count, lists.ArraySize());
    if (count < columns)
        return lists.Fail("a spawn list for each of the " + std::to_string(columns) +
                          " columns a line of the level can unlock (found " + std::to_string(count) + ")");
    auto asset = std::make_unique<NumberTableSpawnList>();
    for (std::size_t i = 0; i < count; ++i) {
        const JsonField list = lists[i]["spawnList"];
        ORBISK_TRY(size, list.ArraySize());
        // An empty list would leave nothing to pick a piece from for that column.
        if (size == 0) return list.Fail("at least one level");
        SpawnList spawn;
        for (std::size_t j = 0; j < size; ++j) {
            ORBISK_TRY(level, list[j].Int());
            // Piece levels count from 0, so a level file with 10 of them accepts 0 to 9 here.
            if (level < 0 || level >= levels)
                return list[j].Fail("a level from 0 to " + std::to_string(levels - 1));
            spawn.spawnList.push_back(level);
        }
        asset->spawnLists.push_back(std::move(spawn));
    }
    asset->SetName(source.name);
    return static_cast<const NumberTableSpawnList*>(&assets.Add(std::move(asset)));
}

LoadResult<const UnlockCost*> LoadUnlockCost(const JsonField& field, const std::filesystem::path& assetDir,
                                             AssetStore& assets, std::size_t purchasable) {
    ORBISK_TRY(source, OpenData(field, assetDir));
    const JsonField root = source.root;
    const JsonField costs = root["costs"];
    ORBISK_TRY(count, costs.ArraySize());
    // Every purchase raises the shared counter, and every point is re-priced
    // with it afterwards: the list needs a price for each value it reaches.
    if (count < purchasable + 1)
        return costs.Fail("a price for every value of the purchase counter: " +
                          std::to_string(purchasable + 1) + " (the level has " + std::to_string(purchasable) +
                          " slots to buy), found " + std::to_string(count));
    auto asset = std::make_unique<UnlockCost>();
    for (std::size_t i = 0; i < count; ++i) {
        ORBISK_TRY(price, costs[i].UInt64());
        // A later purchase never costs less than an earlier one.
        if (!asset->costs.empty() && price < asset->costs.back())
            return costs[i].Fail("a price no lower than the one before it (" +
                                 std::to_string(asset->costs.back()) + ")");
        asset->costs.push_back(price);
    }
    ORBISK_TRY(additive, root["additive"].UInt64());
    asset->additive = additive;
    asset->SetName(source.name);
    return static_cast<const UnlockCost*>(&assets.Add(std::move(asset)));
}

// A card's price, list and extrapolation past it, may never fall from one rank to the next over
// the ranks the card can be bought at.
LoadResult<void> CheckCardPricesRise(const JsonField& field, const SO_Upgrade& card, std::int32_t cardIndex) {
    // The highest of the card's general limit and its limits per route, so the check covers the
    // route that goes furthest. Zero or less from all of them means no maximum, and a fixed number
    // of ranks is checked instead.
    std::int32_t top = card.cardMaxLevel;
    for (std::int32_t limit : card.maxLevelPerRoute) top = std::max(top, limit);
    if (top <= 0) top = kUnboundedRanksChecked;
    // Compares each rank with the one before, stopping below top, as the purchase at rank top - 1
    // is the last. With top 3 it compares ranks 0 and 1, then 1 and 2; with top 1 there is nothing
    // to compare.
    for (std::int32_t rank = 1; rank < top; ++rank) {
        const std::uint64_t before = UpgradeCard::PriceAt(card, cardIndex, rank - 1);
        const std::uint64_t now = UpgradeCard::PriceAt(card, cardIndex, rank);
        if (now < before)
            return field["costList"].Fail("prices that never fall with rank (rank " + std::to_string(rank) +
                                          " would cost " + std::to_string(now) + ", less than " +
                                          std::to_string(before) + " at rank " + std::to_string(rank - 1) +
                                          "; list more ranks or set cardMaxLevel)");
    }
    return {};
}

} // namespace

// Each piece is stored in the result once its own checks pass. On failure no description is
// returned, but assets added before the failing field stay in the store.
LoadResult<LevelDescription> ReadLevelDescription(const JsonDocument& doc,
                                                  const std::filesystem::path& assetDir, AssetStore& assets,
                                                  const CrefBrain& brain) {
    const JsonField root = JsonField::Root(doc);
    ORBISK_TRY(object, root.Object());
    LevelDescription d;
    d.file = doc.file;
    ORBISK_TRY(name, object["name"].NonEmptyString());
    d.name = name;
    ORBISK_TRY(manager, object["manager"].String("OrbiskLevelManager"));
    // The kit level has none of the board's keys, so it must return before they are read. Its
    // board fields keep their defaults and null pointers; callers tell the two sorts of level
    // apart by whether kit is set.
    if (manager == "CounterLevel") {
        ORBISK_TRY(kit, ReadKitLevel(root, assetDir, brain));
        d.kit = std::make_shared<const KitLevelDescription>(std::move(kit));
        return d;
    }
    if (manager != "OrbiskLevelManager")
        return object["manager"].Fail("\"OrbiskLevelManager\" or \"CounterLevel\"");
    ORBISK_TRY(levels, object["levels"].Int(d.levels));
    if (levels < 1 || levels > kMaxPieceLevels)
        return object["levels"].Fail("a number of piece levels from 1 to " + std::to_string(kMaxPieceLevels));
    d.levels = levels;
    ORBISK_TRY(leadFrom, object["leadBonusFrom"].Int(0));
    // The value equal to levels is accepted although piece levels end at levels - 1; 0 turns the
    // bonus off.
    if (leadFrom < 0 || leadFrom > levels)
        return object["leadBonusFrom"].Fail("a piece level from 0 to " + std::to_string(levels));
    d.leadBonusFrom = leadFrom;
    ORBISK_TRY(crefs, ReadCrefs(object["crefs"], brain));
    d.crefs = crefs;
    ORBISK_TRY(layout, ReadLayout(object["layout"]));
    d.layout = layout;
    ORBISK_TRY(look, ReadLevelLook(object["look"]));
    d.look = std::move(look);

    const JsonField lines = object["lines"];
    ORBISK_TRY(lineCount, lines.ArraySize());
    if (lineCount == 0 || lineCount > kMaxLines)
        return lines.Fail("from 1 to " + std::to_string(kMaxLines) + " lines");
    std::size_t boardSlots = 0;
    // Sizes are added up in a pass of their own before any slot is read, so an oversized board is
    // refused without first building its descriptions.
    for (std::size_t i = 0; i < lineCount; ++i) {
        ORBISK_TRY(slotCount, lines[i]["slots"].ArraySize());
        if (slotCount > kMaxSlotsPerLine)
            return lines[i]["slots"].Fail("at most " + std::to_string(kMaxSlotsPerLine) + " slots on a line");
        boardSlots += slotCount;
    }
    if (boardSlots > kMaxBoardSlots)
        return lines.Fail("at most " + std::to_string(kMaxBoardSlots) + " slots on the board, not " +
                          std::to_string(boardSlots));
    std::unordered_map<int, std::string> ids; // id -> field that took it
    // One map serves the lines and the tray, so an id must be unique across both. emplace keeps
    // the first owner, which lets the message name both fields when, say, id 25 appears on a line
    // and again in the tray.
    auto claim = [&ids](const JsonField& field, int id) -> LoadResult<void> {
        auto [it, fresh] = ids.emplace(id, field.Path());
        if (!fresh)
            return field.Fail("an id no other slot uses (" + std::to_string(id) + " is taken by " +
                              it->second + ")");
        return {};
    };
    for (std::size_t i = 0; i < lineCount; ++i) {
        ORBISK_TRY(line, ReadLine(lines[i]));
        for (std::size_t j = 0; j < line.slots.size(); ++j)
            if (auto ok = claim(lines[i]["slots"][j]["id"], line.slots[j].id); !ok)
                return tl::unexpected(ok.error());
        d.lines.push_back(std::move(line));
    }
    const JsonField tray = object["tray"];
    ORBISK_TRY(trayCount, tray.ArraySize());
    if (trayCount == 0 || trayCount > kMaxTraySlots)
        return tray.Fail("from 1 to " + std::to_string(kMaxTraySlots) + " tray slots");
    for (std::size_t i = 0; i < trayCount; ++i) {
        ORBISK_TRY(slot, ReadSlot(tray[i], true));
        if (auto ok = claim(tray[i]["id"], slot.id); !ok) return tl::unexpected(ok.error());
        d.tray.push_back(slot);
    }

    // Must come after the lines are stored, since LongestLine reads d.lines; earlier it would give
    // 0 and any palette would pass.
    ORBISK_TRY(palette, LoadPalette(object["numberColors"], assetDir, assets));
    // A connected run can be as long as the longest line: every length needs its colour.
    if (palette->colors.size() < d.LongestLine())
        return object["numberColors"].Fail("a palette with at least " + std::to_string(d.LongestLine()) +
                                           " colours, one per run length of the longest line (it has " +
                                           std::to_string(palette->colors.size()) + ")");
    d.numberColors = palette;
    ORBISK_TRY(spawnLists, LoadSpawnLists(object["spawnLists"], assetDir, assets, d.levels, d.LongestLine()));
    d.spawnLists = spawnLists;
    // Counts the slots that start behind a lock, which is how far the purchase counter can rise. A
    // line with three open slots and two locked ones adds 2; tray slots have no lock and are left
    // out.
    std::size_t purchasable = 0;
    for (const LineDescription& line : d.lines)
        for (const SlotDescription& slot : line.slots)
            purchasable += slot.hasLock && !slot.startUnlocked ? 1 : 0;
    ORBISK_TRY(unlockCost, LoadUnlockCost(object["unlockCost"], assetDir, assets, purchasable));
    d.unlockCost = unlockCost;
    ORBISK_TRY(speedSource, OpenData(object["speedList"], assetDir));
    ORBISK_TRY(speedTable, ReadNumberSpeed(speedSource.root));
    speedTable->SetName(speedSource.name);
    // The store takes ownership and the description keeps the address, so the store must outlive
    // the level. The same holds for the two cards below.
    d.speedList = &assets.Add(std::move(speedTable));
    // The speed card's rank picks the speed: its limits must keep it inside the table.
    ORBISK_TRY(speedCardSource, OpenData(object["cards"]["speed"], assetDir));
    // Passes the number of speeds as a limit, so the speed table has to be loaded before its card.
    ORBISK_TRY(speedCard, ReadUpgradeIndividual(speedCardSource.root, d.speedList->speed.size()));
    // Runs before the card is added, so a card with falling prices never enters the store. The
    // index selects how prices go on past the end of the list, so it must match the card being
    // checked.
    if (auto ok = CheckCardPricesRise(speedCardSource.root, *speedCard, kSpeedCardIndex); !ok)
        return tl::unexpected(ok.error());
    speedCard->SetName(speedCardSource.name);
    d.speedCard = &assets.Add(std::move(speedCard));
    ORBISK_TRY(addCardSource, OpenData(object["cards"]["add"], assetDir));
    // No rank limit is passed here, as this card's rank does not index the speed table.
    ORBISK_TRY(addCard, ReadUpgradeIndividual(addCardSource.root));
    if (auto ok = CheckCardPricesRise(addCardSource.root, *addCard, kAddCardIndex); !ok)
        return tl::unexpected(ok.error());
    addCard->SetName(addCardSource.name);
    d.addCard = &assets.Add(std::move(addCard));
    ORBISK_TRY(conveyors, ReadConveyorDescription(object["conveyors"], assets));
    d.conveyors = std::move(conveyors);
    return d;
}

} // namespace orbisk
