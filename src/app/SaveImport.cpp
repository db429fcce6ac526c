/*
 * Decides whether a save code fits this game, and builds such codes from the data folder.
 * CheckSaveCode unpacks the code, matches each file's record to the one its name calls for, then
 * works out which level the imported game would play and tests money, counter and card ranks
 * against that level. It stops at the first problem and returns it as one line; only a code that
 * passes yields files and a summary. MakeSaveCode goes the other way, and both sides take their
 * names from the same three record files and the shared variables.
 */
#include "app/SaveImport.h"

#include "core/GameManager.h"
#include "core/LastingProgress.h"
#include "core/SaveLoadSystem.h"
#include "core/SaveRecord.h"
#include "cref/Crefs.h"
#include "economy/Extends.h"
#include "economy/MoneyComponent.h"
#include "platform/storage/DataFolder.h"
#include "progression/UnlockSystem.h"
#include "progression/UpgradeCard.h"
#include "save/MainSaveLoad.h"

#include <optional>

namespace orbisk {
namespace {

using Tavel::Cref::CrefBase;

std::string CrefSaveName(const CrefBase& cref) { return "/Cref/" + cref.Id + ".sav"; }

// The record a variable of `kind` saves; empty for kinds that save nothing (events).
std::string RecordOfKind(std::string_view kind) {
    if (kind == "EVENT") return {};
    // The general rule below would give "CrefTRANSFORMSaveReference", which differs in case from
    // this record's name, so the kind is handled first. A kind such as "DOUBLE" follows the rule
    // and gives "CrefDOUBLESaveReference".
    if (kind == "TRANSFORM") return "CrefTransformSaveReference";
    return "Cref" + std::string(kind) + "SaveReference";
}

tl::unexpected<std::string> Refuse(std::string_view name, const std::string& why) {
    // The leading slash is cut for the message: "/Cref/x.sav" is shown as "Cref/x.sav". The name
    // must therefore hold at least that slash.
    return tl::unexpected("the save code's " + std::string(name.substr(1)) + " " + why);
}

// The decoded records of a code, by name, for the checks that look across files.
struct Decoded {
    std::string name;
    SaveRecord record;
};

// The result points into `decoded`, so it is valid only while that vector is left unchanged. If a
// name occurs twice, the first one is found.
const SaveRecord* RecordNamed(const std::vector<Decoded>& decoded, std::string_view name) {
    for (const Decoded& d : decoded)
        if (d.name == name) return &d.record;
    return nullptr;
}

template<class Record>
std::optional<decltype(Record::Value)> CrefValueIn(const std::vector<Decoded>& decoded,
                                                   const CrefBase* cref) {
    // A missing variable, a file that is not in the code and a record of another type all give the
    // same empty answer, so callers treat each as "no value" and not as an error.
    if (!cref) return std::nullopt;
    const SaveRecord* record = RecordNamed(decoded, CrefSaveName(*cref));
    const auto* typed = record ? std::get_if<Record>(record) : nullptr;
    if (!typed) return std::nullopt;
    return typed->Value;
}

// The level the imported game starts on, chosen as the game manager chooses it. A level past the
// authored ones is made as the game makes it, into `made` (its data assets into `scratch`).
const LevelDescription* LevelOf(const GameData& data, const std::vector<Decoded>& decoded,
                                AssetStore& scratch, std::optional<LevelDescription>& made) {
    using Int = Tavel::Cref::CrefINTSaveReference;
    // A code without these variables is judged as a game at index 0.
    const int current = CrefValueIn<Int>(decoded, data.currentLevelIndex).value_or(0);
    const int rnd = CrefValueIn<Int>(decoded, data.rndLevelIndex).value_or(0);
    // Indices from FirstIndex up are generated. If generation fails, control falls through to the
    // ordinary choice below.
    if (data.generated && current >= data.generated->FirstIndex())
        if (auto generated = data.generated->Generate(current, scratch, *data.brain)) {
            // The level is moved into the caller's `made` because the returned pointer must
            // outlive this function. In the other cases it points into `data`.
            made = std::move(*generated);
            return &*made;
        }
    const auto choice = GameManager::ChooseLevel(current, rnd, data.levels.size(), data.randomLevels.size());
    if (!choice) return nullptr;
    return choice->random ? &data.randomLevels[choice->index] : &data.levels[choice->index];
}

// The values the level's owners check when they load them (MoneyComponent, UnlockSystem, UpgradeCard).
tl::expected<void, std::string> CheckValues(const LevelDescription& level,
                                            const std::vector<Decoded>& decoded) {
    using Int = Tavel::Cref::CrefINTSaveReference;
    const LevelCrefs& crefs = level.crefs;
    // Values absent from the code are not checked: a code without money passes this step.
    if (auto money = CrefValueIn<Tavel::Cref::CrefDOUBLESaveReference>(decoded, crefs.money))
        if (auto problem = MoneyComponent::MoneyProblem(*money))
            return Refuse(CrefSaveName(*crefs.money), *problem);
    // The counter's limit comes from the level's own cost list, so a level without one leaves the
    // counter unchecked.
    if (auto counter = CrefValueIn<Int>(decoded, crefs.unlockLevel); counter && level.unlockCost)
        if (auto problem = UnlockSystem::CounterProblem(*counter, level.unlockCost->costs.size()))
            return Refuse(CrefSaveName(*crefs.unlockLevel), *problem);
    // Each rank variable is paired with the card asset that sets its highest rank. The loop skips
    // a pair when the code has no value for the rank or the level has no such card.
    const std::pair<const Tavel::Cref::CrefINT*, const SO_Upgrade*> cards[] = {
        {crefs.speedUpgrade, level.speedCard}, {crefs.addCardRank, level.addCard}};
    for (const auto& [rank, card] : cards)
        if (auto value = CrefValueIn<Int>(decoded, rank); value && card)
            if (auto problem = UpgradeCard::RankProblem(*value, UpgradeCard::HighestRankOf(*card)))
                return Refuse(CrefSaveName(*rank), *problem);
    return {};
}

} // namespace

std::vector<std::string> KnownSaveNames(const GameData& data) {
    std::vector<std::string> names{SaveLoadSystem::kFileName, MainSaveLoad::kFileName,
                                   LastingProgress::kFileName};
    // Variables that save nothing, and those whose Id does not make a plain save name, are left
    // out, so an export never looks for them.
    for (const CrefBase* cref : data.brain->allCrefs)
        if (!RecordOfKind(cref->KindName()).empty() && IsPlainSaveName(CrefSaveName(*cref)))
            names.push_back(CrefSaveName(*cref));
    return names;
}

std::string RecordNameFor(const GameData& data, std::string_view name) {
    if (name == SaveLoadSystem::kFileName) return std::string(SaveLoadSystemCodec::kName);
    if (name == MainSaveLoad::kFileName) return std::string(MainSaveLoadCodec::kName);
    if (name == LastingProgress::kFileName) return std::string(LastingProgressCodec::kName);
    for (const CrefBase* cref : data.brain->allCrefs)
        if (CrefSaveName(*cref) == name) return RecordOfKind(cref->KindName());
    // An unknown name and an event variable both end in an empty string, which CheckSaveCode takes
    // as a refusal.
    return {};
}

tl::expected<CheckedImport, std::string> CheckSaveCode(std::string_view code, const GameData& data) {
    auto files = ReadSaveCode(code);
    if (!files) return tl::unexpected(files.error());
    if (files->empty()) return tl::unexpected(std::string("the save code holds no saves"));
    std::vector<Decoded> decoded;
    decoded.reserve(files->size());
    for (const BundleEntry& file : *files) {
        const std::string expected = RecordNameFor(data, file.name);
        if (expected.empty()) return Refuse(file.name, "is not a save of this game");
        auto record = ReadSaveRecord(file.bytes);
        if (!record) return Refuse(file.name, "is damaged: " + record.error());
        // This match ties each name to one record type, and the reading of the stars further down
        // relies on it.
        if (SaveRecordName(*record) != expected)
            return Refuse(file.name, "holds a " + std::string(SaveRecordName(*record)) + ", not the " +
                                         expected + " the game keeps there");
        decoded.push_back({file.name, std::move(*record)});
    }
    // Both must live until CheckValues is done, since a generated level sits in `made` and its
    // assets in `scratch`. If no level can be chosen, the value checks are skipped.
    AssetStore scratch;
    std::optional<LevelDescription> made;
    if (const LevelDescription* level = LevelOf(data, decoded, scratch, made))
        if (auto values = CheckValues(*level, decoded); !values) return tl::unexpected(values.error());

    CheckedImport checked;
    using Int = Tavel::Cref::CrefINTSaveReference;
    // The stored index counts from 0 and the player's level from 1, so index 2 is shown as level
    // 3.
    checked.summary.level = CrefValueIn<Int>(decoded, data.currentLevelIndex).value_or(0) + 1;
    checked.summary.money =
        CrefValueIn<Tavel::Cref::CrefDOUBLESaveReference>(decoded, data.brain->Find("money")).value_or(0.0);
    // std::get would throw on another type, but the loop above has already refused a file of this
    // name with the wrong record. Without the file, the stars stay at 0.
    if (const SaveRecord* lasting = RecordNamed(decoded, LastingProgress::kFileName))
        checked.summary.stars = std::get<LastingProgress>(*lasting).stars;
    checked.files = std::move(*files);
    return checked;
}

tl::expected<std::string, std::string> MakeSaveCode(const DataFolder& folder, const GameData& data) {
    std::vector<BundleEntry> files;
    for (const std::string& name : KnownSaveNames(data)) {
        // A save not yet written is simply left out, while one that exists but cannot be read ends
        // the export, so no code is made with that part silently lacking.
        if (!folder.FileExists(name)) continue;
        auto bytes = folder.Read(name);
        if (!bytes) return tl::unexpected(bytes.error());
        // Tested here, before the code is built, so that the message can name the file that is too
        // large.
        if (bytes->size() > kMaxBundleEntryBytes)
            return tl::unexpected(name.substr(1) + " is larger than a save code can carry");
        files.push_back({name, std::move(*bytes)});
    }
    if (files.empty()) return tl::unexpected(std::string("there are no saves to export yet"));
    return SaveCodeText(files);
}

// Only a count of exactly 1 takes the singular: 0 gives "0 stars", 1 gives "1 star". Money goes
// through WholeMoney before it is formatted.
std::string DescribeImport(const ImportSummary& summary) {
    return "The game on this device is replaced by the one in the save code: level " +
           std::to_string(summary.level) + ", $" +
           Tavel::Genericsystems::Extends::ToMoneyString(MoneyComponent::WholeMoney(summary.money)) +
           " and " + std::to_string(summary.stars) + (summary.stars == 1 ? " star." : " stars.");
}

} // namespace orbisk
