#pragma once
// What the fuzz targets that run the real game share: a scratch folder of
// their own process (emptied for every input, so no input sees the saves of
// another) and a headless game started on it, quietly. A fuzzer feeds many
// thousand inputs a second through one process, so a game has to start, play
// and go without printing a line per input or leaving files behind.

#include "app/Game.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

namespace orbisk::fuzz {

/// Frame step of play in the level: the board's first refresh comes 0.1 s after it starts.
inline constexpr float kLevelStep = 1.0f / 20.0f;

/// A folder of this process under the temporary folder; removed with the object.
class ScratchFolder {
public:
    /// "<tmp>/orbisk-fuzz-<tag>-<pid>", made empty.
    explicit ScratchFolder(std::string_view tag);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    /// Removes everything inside; aborts if that fails (a full disk would fake findings).
    void Clear() const;
    /// Writes `bytes` to `name` under the folder, making its folders; aborts on failure.
    void Put(const std::filesystem::path& name, std::span<const std::uint8_t> bytes) const;

private:
    std::filesystem::path path_;
};

/// The real game, headless with seed 0, its saves in `dataDir`; with `level`, that level file
/// instead of the game's own. What the data folder reports goes to `report` (nothing printed).
/// Null when the game refuses to start.
std::unique_ptr<Game> StartQuietGame(const std::filesystem::path& dataDir,
                                     const std::optional<std::filesystem::path>& level = {},
                                     DataFolder::ReportSink report = {});

/// Plays the logo in the longest steps the clock takes, until the game scene runs; false if it never
/// comes. Fixed steps are due by game time, and in the level every one walks the whole board, so a
/// fuzzer spends its time in the level only.
bool PlayPastLogo(Game& game);
/// Plays `frames` frames of `dt` seconds.
void PlayFrames(Game& game, int frames, float dt);

} // namespace orbisk::fuzz
