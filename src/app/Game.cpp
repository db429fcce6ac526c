#include "app/Game.h"

#include "app/GameScenes.h"
#include "effects/GameSounds.h"
#include "platform/storage/SaveReplacement.h"

#include <cstdio>

#include <utility>

#ifndef ORBISK_ASSET_DIR
#define ORBISK_ASSET_DIR "assets"
#endif

namespace orbisk {

Game::Game(std::unique_ptr<DataFolder> folder, std::uint64_t seed)
    : folder_(std::move(folder)), engine_(seed) {
    engine_.SetDataFolder(folder_.get());
}

Game::~Game() { engine_.WriteFrameEndSaves(); }

std::filesystem::path Game::AssetDirOf(const CommandLine& cl) {
    return cl.assetDir ? std::filesystem::path(*cl.assetDir) : std::filesystem::path(ORBISK_ASSET_DIR);
}

void Game::Frame(float dt, int frames) {
    engine_.Frame(dt, frames);
    play_.AfterFrame(engine_, *data_);
}

tl::expected<std::unique_ptr<Game>, std::string>
Game::Start(const CommandLine& cl, DataFolder::Options folderOptions, LevelLoading levels) {
    std::filesystem::path dataDir =
        cl.dataDir ? std::filesystem::path(*cl.dataDir) : DataFolder::DefaultRootFromEnvironment();
    std::filesystem::path assetDir = AssetDirOf(cl);
    std::unique_ptr<Game> game(
        new Game(std::make_unique<DataFolder>(dataDir, std::move(folderOptions)), cl.seed));
    if (cl.fontDir) game->engine_.GetFonts().SetFolder(*cl.fontDir);
    // A run killed mid-save leaves its temporary file behind; nothing else ever removes it.
    game->folder_->RemoveStaleTemporaries();
    // An import that a kill interrupted is finished (or, never committed, dropped) before any save is read.
    if (auto recovered = RecoverSaveReplacement(*game->folder_))
        std::fprintf(stderr, "%s\n", recovered->c_str());
    // A run told what time it is keeps that clock going with game time, so a scripted
    // or headless run sees the same time of day however fast it plays.
    if (cl.now) {
        const Clock& clock = game->engine_.GetClock();
        game->engine_.GetWallClock().SetSource([&clock, start = *cl.now] { return start + clock.Time(); });
    }
    std::optional<std::filesystem::path> levelFile;
    if (cl.level) levelFile = *cl.level;
    auto data = LoadGameData(assetDir, game->folder_.get(), levelFile, levels);
    if (!data) return tl::unexpected(data.error().Message());
    game->data_ = std::move(*data);
    game->saves_ = std::make_unique<SaveTransfer>(game->engine_, *game->folder_, *game->data_);
    game->data_->saves = game->saves_.get();
    // A save code named on the command line is checked whole before it replaces anything.
    if (cl.importSave) {
        auto checked = SaveTransfer::CheckFile(*cl.importSave, *game->data_);
        if (!checked) return tl::unexpected("--import-save " + *cl.importSave + ": " + checked.error());
        if (auto replaced = SaveTransfer::Replace(*game->folder_, *game->data_, *checked,
                                                  game->engine_.GetWallClock().Now());
            !replaced)
            return tl::unexpected("--import-save " + *cl.importSave + ": " + replaced.error());
        std::printf("orbisk: imported the save code in %s into %s\n", cl.importSave->c_str(),
                    game->folder_->Path().c_str());
    }
    if (levels == LevelLoading::Later) game->pendingLevels_ = PendingLevels{assetDir, levelFile};
    game->data_->recordingHand = cl.hand;
    // Haptics go to the recorder unless a platform backend (the web page) takes over.
    game->ownHaptics_.hapticsEnabled =
        dynamic_cast<Tavel::Cref::CrefBOOL*>(game->data_->brain->Find("hapticsOn"));
    game->UseHaptics(game->ownHaptics_);
    // Sounds are recorded in every run and switched like the vibrations, by a shared variable.
    game->sounds_.soundEnabled = dynamic_cast<Tavel::Cref::CrefBOOL*>(game->data_->brain->Find("soundOn"));
    game->sounds_.clock = &game->engine_.GetClock();
    Tavel::Genericsystems::SoundBackend::instance = &game->sounds_;
    RegisterGameScenes(game->engine_, *game->data_);
    game->engine_.LoadSceneNow(kLogoScene);
    return game;
}

tl::expected<void, std::string> Game::LoadLevels() {
    if (!pendingLevels_) return {};
    const PendingLevels pending = *std::exchange(pendingLevels_, std::nullopt);
    if (auto loaded = LoadGameLevels(*data_, pending.assetDir, pending.levelFile); !loaded)
        return tl::unexpected(loaded.error().Message());
    return {};
}

void Game::UseAudio(AudioDevice& device) {
    Tavel::Genericsystems::GameSounds::LoadInto(device, sounds_);
    sounds_.output = &device;
    engine_.SetAudio(&device);
}

void Game::UseHaptics(Tavel::Genericsystems::HapticRecorder& backend) {
    backend.hapticsEnabled = haptics_->hapticsEnabled;
    Tavel::Genericsystems::HapticBackend::instance = &backend;
    haptics_ = &backend;
}

} // namespace orbisk
