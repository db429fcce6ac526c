#pragma once
// The running game's save exchange (core/SaveExchange): what the settings'
// "Export save" and "Import save" buttons do. The save code is made from the
// data folder as it stands at the press (the frame's saves written first), and
// an offered code is checked whole (app/SaveImport) before the player is asked
// "Replace this game?". Their yes reloads the game scene, and the saves are
// replaced in the moment between the old scene and the new one, so no part of
// the old game can write over the new one (platform/storage/SaveReplacement).
//
// Where a code goes and where it comes from depends on the platform: by
// default, the desktop's, it is a text file next to the data folder
// ("orbisk-save.txt" out, "orbisk-import.txt" in); the page hands it to the
// clipboard and a download and takes a paste or a file (app/WebMain.cpp).
//
// The time between the export and the import is not paid as time away: the
// imported game's last-seen time becomes the moment of the import. The code
// is the game as it stood when it left the other device; paying for the move
// would pay again for time the other device may still be playing.

#include "app/GameData.h"
#include "app/SaveImport.h"
#include "core/SaveExchange.h"

#include <tl/expected.hpp>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class SettingsPanel;

namespace orbisk {

class DataFolder;
class Engine;

/// The save exchange of one run.
class SaveTransfer : public SaveExchange {
public:
    /// The file the desktop exports to and the one it imports from, next to the data folder.
    static constexpr const char* kExportFileName = "orbisk-save.txt";
    static constexpr const char* kImportFileName = "orbisk-import.txt";

    SaveTransfer(Engine& engine, DataFolder& folder, GameData& data);

    /// Hands the save code over and answers what to tell the player (the page's sets its own).
    std::function<std::string(const std::string& code)> deliver;
    /// Asks the player for a code, which comes back through Offer (the page's sets its own).
    std::function<void()> ask;

    std::string Export() override;
    void AskForImport() override;
    void ConfirmImport() override;
    void CancelImport() override;
    /// Checks `code` and asks the settings whether it may replace the game, or tells them why not.
    void Offer(std::string_view code);
    /// Tells the settings why a code the player offered cannot be imported (`why` follows "Cannot import: ").
    void Refuse(const std::string& why);

    /// Where the desktop writes the save code and where it looks for one to import.
    std::filesystem::path ExportFile() const;
    std::filesystem::path ImportFile() const;

    /// Replaces the saves in `folder` with `checked`'s and moves its last-seen time to `now`; the error is
    /// a one-line message.
    static tl::expected<void, std::string> Replace(DataFolder& folder, const GameData& data,
                                                   const CheckedImport& checked, double now);
    /// Reads the save code in `file` and checks it; the error is a one-line message.
    static tl::expected<CheckedImport, std::string> CheckFile(const std::filesystem::path& file,
                                                              const GameData& data);

private:
    SettingsPanel* Panel() const;
    std::string DeliverToFile(const std::string& code) const;
    void AskFile();

    Engine* engine_;
    DataFolder* folder_;
    GameData* data_;
    std::optional<CheckedImport> pending_;
};

} // namespace orbisk
