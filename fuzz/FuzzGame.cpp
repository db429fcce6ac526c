/*
 * Gives a fuzz target a folder to fill, a game started on it and the frames to play. A target
 * clears the folder, puts its input files there, starts the game, then plays past the logo before
 * the frames it wants to test. Folder failures abort the process, while a game that won't start or
 * never leaves the logo is returned for the caller to judge.
 */
#include "FuzzGame.h"

#include "app/GameScenes.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>

namespace orbisk::fuzz {

namespace {
// The clock's largest step, and enough of them for the logo's 3 s with room to spare.
constexpr float kLogoStep = 1.0f / 3.0f;
constexpr int kMaxLogoFrames = 20;
} // namespace

ScratchFolder::ScratchFolder(std::string_view tag) {
    std::error_code error;
    std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) base = "/tmp";
    path_ = base / ("orbisk-fuzz-" + std::string(tag) + "-" + std::to_string(::getpid()));
    // A process that aborted never ran its destructor, so a folder with the same pid may still be
    // here.
    std::filesystem::remove_all(path_, error);
    std::filesystem::create_directories(path_, error);
    if (error) {
        std::fprintf(stderr, "cannot make %s: %s\n", path_.c_str(), error.message().c_str());
        std::abort();
    }
}

ScratchFolder::~ScratchFolder() {
    // The error_code overload reports failure without throwing, which in a destructor would end
    // the process.
    std::error_code error;
    std::filesystem::remove_all(path_, error);
}

void ScratchFolder::Clear() const {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(path_, error)) {
        std::filesystem::remove_all(entry.path(), error);
        // Stops at once, since the next remove_all would reset the error that is tested below.
        if (error) break;
    }
    if (error) {
        std::fprintf(stderr, "cannot empty %s: %s\n", path_.c_str(), error.message().c_str());
        std::abort();
    }
}

void ScratchFolder::Put(const std::filesystem::path& name, std::span<const std::uint8_t> bytes) const {
    const std::filesystem::path file = path_ / name;
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Flushing here brings out failures the stream's buffer would hide until its destructor, and
    // also catches a file that never opened.
    if (error || !out.flush()) {
        std::fprintf(stderr, "cannot write %s\n", file.c_str());
        std::abort();
    }
}

std::unique_ptr<Game> StartQuietGame(const std::filesystem::path& dataDir,
                                     const std::optional<std::filesystem::path>& level,
                                     DataFolder::ReportSink report) {
    CommandLine cl;
    cl.headless = true;
    cl.dataDir = dataDir.string();
    if (level) cl.level = level->string();
    DataFolder::Options options;
    options.report = report ? std::move(report) : [](const std::string&) {};
    auto game = Game::Start(cl, std::move(options));
    if (!game) return nullptr;
    return std::move(*game);
}

bool PlayPastLogo(Game& game) {
    for (int i = 0; i < kMaxLogoFrames; ++i) {
        if (game.GetEngine().ActiveSceneIndex() == kGameScene) return true;
        game.Frame(kLogoStep);
    }
    // The loop looks before each step, so a switch made by the 20th step, at about 6.7 s, is seen
    // only here.
    return game.GetEngine().ActiveSceneIndex() == kGameScene;
}

void PlayFrames(Game& game, int frames, float dt) {
    for (int i = 0; i < frames; ++i) game.Frame(dt);
}

} // namespace orbisk::fuzz
