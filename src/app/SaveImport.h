#pragma once
// A save code checked against this game before it may replace the player's
// saves, the same way the game checks its own saves when it reads them: every
// file must be one the game keeps (a shared variable's "/Cref/<Id>.sav", the
// board, the legacy record, the lasting record), hold the record that name
// keeps (a variable's file the kind assets/crefs.json gives it), decode, and
// hold values the game accepts at load (money, the purchase counter and the
// card ranks against the level the imported game will play). The answer is
// the files and what the player is asked about, or one line saying what is
// wrong; nothing is written either way.
//
// The export side reads the same list of saves out of the data folder.

#include "app/GameData.h"
#include "platform/storage/SaveBundle.h"

#include <tl/expected.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace orbisk {

class DataFolder;

/// What the player is told about a save code before it replaces their game.
struct ImportSummary {
    /// The level it plays (1 for the first), its money and its stars.
    int level = 1;
    double money = 0;
    int stars = 0;
};

/// A save code that passed every check: its files and what to ask the player.
struct CheckedImport {
    std::vector<BundleEntry> files;
    ImportSummary summary;
};

/// Every save name the game keeps, in a fixed order: the three record files, then each variable's.
std::vector<std::string> KnownSaveNames(const GameData& data);
/// The record class a save name holds ("MainSaveLoad", "CrefDOUBLESaveReference" ...); empty for a
/// name the game does not keep.
std::string RecordNameFor(const GameData& data, std::string_view name);

/// Checks `code` (a save code's text) against the game `data` describes.
tl::expected<CheckedImport, std::string> CheckSaveCode(std::string_view code, const GameData& data);

/// The save code of the saves in `folder` (every known save that is a file there); the error names a
/// save that cannot be read.
tl::expected<std::string, std::string> MakeSaveCode(const DataFolder& folder, const GameData& data);

/// "Level 3, $1.2K and 7 stars": the question's words for `summary`.
std::string DescribeImport(const ImportSummary& summary);

} // namespace orbisk
