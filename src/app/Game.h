#pragma once
// One run of the game, whatever drives it: the data folder, the loaded data,
// the engine and its scenes. Each runner (headless, window, web page) owns
// a `Game` and plays its frames through a `FrameLoop`.

#include "app/CommandLine.h"
#include "app/GameData.h"
#include "app/PlayLog.h"
#include "app/SaveTransfer.h"
#include "effects/HapticRecorder.h"
#include "effects/SoundRecorder.h"
#include "platform/engine/Engine.h"
#include "platform/storage/DataFolder.h"

#include <filesystem>
#include <memory>
#include <optional>

namespace orbisk {

/// A running game.
class Game {
public:
    /// Loads the data and starts the logo scene; the error is a one-line message.
    /// `folderOptions` set up the data folder (the web page hooks its storage flush there).
    /// With `LevelLoading::Later` the level files wait for `LoadLevels`, which must come
    /// before the logo's seconds are over.
    static tl::expected<std::unique_ptr<Game>, std::string>
    Start(const CommandLine& cl, DataFolder::Options folderOptions = {},
          LevelLoading levels = LevelLoading::WithTheRest);
    /// The asset folder `cl` names, or the game's own.
    static std::filesystem::path AssetDirOf(const CommandLine& cl);
    /// Reads the level files `Start` left for later (nothing when it read them); the error is a
    /// one-line message, and the game cannot go on past its logo after one.
    tl::expected<void, std::string> LoadLevels();

    /// Writes what still waits to be saved (nothing between two frames, which save at their end).
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    /// Runs one frame (with `frames` above 1, one that stands for that many: Engine::Frame), then
    /// the play log looks at it.
    void Frame(float dt, int frames = 1);
    Engine& GetEngine() { return engine_; }
    const GameData& Data() const { return *data_; }
    /// What was bought and when, and when boards were complete.
    const PlayLog& Play() const { return play_; }
    /// What the haptic service was asked to play: the game's own recorder, or the one `UseHaptics` put in.
    const Tavel::Genericsystems::HapticRecorder& Haptics() const { return *haptics_; }
    /// Sends vibrations to `backend` (the web page's, which plays them for real) from now on;
    /// it keeps the player's vibration setting and must outlive the game.
    void UseHaptics(Tavel::Genericsystems::HapticRecorder& backend);
    /// What the game asked to play; it plays for real once `UseAudio` gave it a device.
    const Tavel::Genericsystems::SoundRecorder& Sounds() const { return sounds_; }
    /// Plays the game's sounds on `device` from now on (made and handed over here; the device starts
    /// at the first touch). It must outlive the game.
    void UseAudio(AudioDevice& device);
    /// What the settings' save buttons work through; the page sets where codes go and come from.
    SaveTransfer& Saves() { return *saves_; }

private:
    Game(std::unique_ptr<DataFolder> folder, std::uint64_t seed);

    // Where the level files are, while they wait for `LoadLevels`.
    struct PendingLevels {
        std::filesystem::path assetDir;
        std::optional<std::filesystem::path> levelFile;
    };

    std::unique_ptr<DataFolder> folder_;
    std::unique_ptr<GameData> data_;
    std::unique_ptr<SaveTransfer> saves_;
    std::optional<PendingLevels> pendingLevels_;
    Tavel::Genericsystems::HapticRecorder ownHaptics_;
    Tavel::Genericsystems::HapticRecorder* haptics_ = &ownHaptics_;
    Tavel::Genericsystems::SoundRecorder sounds_;
    Engine engine_;
    PlayLog play_;
};

} // namespace orbisk
