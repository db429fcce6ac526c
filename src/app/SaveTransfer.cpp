#include "app/SaveTransfer.h"

#include "app/GameScenes.h"
#include "core/LastingLayer.h"
#include "core/SettingsPanel.h"
#include "cref/Crefs.h"
#include "economy/MoneyCommit.h"
#include "platform/engine/Engine.h"
#include "platform/nrbf/NrbfWriter.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/SaveReplacement.h"

#include <cmath>
#include <cstdio>
#include <utility>

namespace orbisk {
namespace {

// A save code file is its text; anything much longer than the largest code is not one.
constexpr std::uintmax_t kMaxCodeFileBytes = 2 * kMaxBundleBytes;

std::filesystem::path NextToFolder(const DataFolder& folder, const char* name) {
    return std::filesystem::path(folder.Path()).parent_path() / name;
}

} // namespace

SaveTransfer::SaveTransfer(Engine& engine, DataFolder& folder, GameData& data)
    : engine_(&engine), folder_(&folder), data_(&data) {
    deliver = [this](const std::string& code) { return DeliverToFile(code); };
    ask = [this] { AskFile(); };
}

std::filesystem::path SaveTransfer::ExportFile() const { return NextToFolder(*folder_, kExportFileName); }
std::filesystem::path SaveTransfer::ImportFile() const { return NextToFolder(*folder_, kImportFileName); }

SettingsPanel* SaveTransfer::Panel() const { return engine_->GetScene().FindComponent<SettingsPanel>(); }

std::string SaveTransfer::Export() {
    // The code holds the game as it is at the press: the money of this frame and the time played so far.
    engine_->WriteFrameEndSaves();
    if (data_->lasting) {
        nrbf::Writer writer;
        data_->lasting->Save(*folder_, writer);
    }
    auto code = MakeSaveCode(*folder_, *data_);
    if (!code) return "Cannot export: " + code.error();
    return deliver(*code);
}

std::string SaveTransfer::DeliverToFile(const std::string& code) const {
    const std::filesystem::path file = ExportFile();
    const std::string text = code + "\n";
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    if (auto written = WriteFileAtomic(file, std::span<const std::uint8_t>(bytes, text.size())); !written) {
        std::fprintf(stderr, "orbisk: %s\n", written.error().c_str());
        return "Cannot export: " + written.error();
    }
    std::printf("orbisk: exported the save code to %s\n", file.string().c_str());
    std::fflush(stdout);
    return "Saved to " + file.string();
}

void SaveTransfer::AskForImport() { ask(); }

void SaveTransfer::AskFile() {
    SettingsPanel* panel = Panel();
    const std::filesystem::path file = ImportFile();
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        if (panel) panel->Tell("Put a save code into " + file.string() + " to import it");
        return;
    }
    auto checked = CheckFile(file, *data_);
    if (!checked) {
        if (panel) panel->Tell("Cannot import: " + checked.error());
        return;
    }
    pending_ = std::move(*checked);
    if (panel) panel->OfferImport(DescribeImport(pending_->summary));
}

void SaveTransfer::Offer(std::string_view code) {
    SettingsPanel* panel = Panel();
    auto checked = CheckSaveCode(code, *data_);
    if (!checked) return Refuse(checked.error());
    pending_ = std::move(*checked);
    if (panel) panel->OfferImport(DescribeImport(pending_->summary));
}

void SaveTransfer::Refuse(const std::string& why) {
    pending_.reset();
    if (SettingsPanel* panel = Panel()) panel->Tell("Cannot import: " + why);
}

void SaveTransfer::CancelImport() { pending_.reset(); }

void SaveTransfer::ConfirmImport() {
    if (!pending_) return;
    // The saves change between the old scene and the new one: nothing of the old game is left to write.
    engine_->LoadScene(kGameScene, [this, checked = std::move(*std::exchange(pending_, std::nullopt))] {
        if (auto replaced = Replace(*folder_, *data_, checked, engine_->GetWallClock().Now()); !replaced)
            std::fprintf(stderr, "orbisk: the save import failed: %s\n", replaced.error().c_str());
    });
}

tl::expected<void, std::string> SaveTransfer::Replace(DataFolder& folder, const GameData& data,
                                                      const CheckedImport& checked, double now) {
    std::vector<std::string> known = KnownSaveNames(data);
    // A change the old game left pending belongs to the old game: the import drops it, so the next
    // start cannot finish it over the imported saves. (A code never carries one.)
    known.emplace_back(MoneyCommit::kFileName);
    if (auto replaced = ReplaceSaves(folder, checked.files, known); !replaced) return replaced;
    if (Tavel::Cref::CrefLONG* lastSeen = data.lastSeen; lastSeen && std::isfinite(now)) {
        lastSeen->SetValue(static_cast<std::int64_t>(std::floor(now)));
        lastSeen->SaveValue();
    }
    return {};
}

tl::expected<CheckedImport, std::string> SaveTransfer::CheckFile(const std::filesystem::path& file,
                                                                 const GameData& data) {
    auto bytes = ReadWholeFile(file, kMaxCodeFileBytes);
    if (!bytes) return tl::unexpected(bytes.error());
    return CheckSaveCode(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), data);
}

} // namespace orbisk
