// A level file, whatever it holds, with the game's real data assets beside it.
//
// The input is the level file's text. The level loader must refuse it with a
// message or accept it, never crash, hang or allocate without bound; the data
// files it names are looked up in the game's own assets folder, and data
// written in place goes through the same asset loaders. A level the loader
// accepts is then played: the real game starts headless with it, goes past
// the logo into the level and plays a few frames, since a level that passes
// the checks at start must never fail mid-run.

#include "FuzzGame.h"

#include "app/LevelDescription.h"
#include "cref/CrefAssets.h"
#include "cref/CrefBrain.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#ifndef ORBISK_ASSET_DIR
#define ORBISK_ASSET_DIR "assets"
#endif

namespace {

using orbisk::fuzz::ScratchFolder;

// Frames in the level: its start and the board's first refresh.
constexpr int kFramesInLevel = 4;
constexpr const char* kLevelName = "level.json";

/// The game's variables, as the level loader resolves the names a level gives them.
struct Variables {
    orbisk::AssetStore assets;
    Tavel::Cref::CrefBrain* brain = nullptr;
};

const Variables& GameVariables() {
    static const Variables variables = [] {
        Variables v;
        v.brain = &v.assets.Add(std::make_unique<Tavel::Cref::CrefBrain>());
        auto doc = orbisk::LoadJsonFile(std::filesystem::path(ORBISK_ASSET_DIR) / "crefs.json");
        if (!doc || !Tavel::Cref::LoadCrefAssets(**doc, v.assets, *v.brain, nullptr)) std::abort();
        return v;
    }();
    return variables;
}

ScratchFolder& Scratch() {
    static ScratchFolder folder("level");
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto doc = orbisk::ParseJson(text, kLevelName);
    if (!doc) return 0;
    bool accepted = false;
    {
        orbisk::AssetStore assets;
        accepted =
            orbisk::ReadLevelDescription(**doc, ORBISK_ASSET_DIR, assets, *GameVariables().brain).has_value();
    }
    if (!accepted) return 0;

    ScratchFolder& scratch = Scratch();
    scratch.Clear();
    scratch.Put(kLevelName, {data, size});
    auto game = orbisk::fuzz::StartQuietGame(scratch.Path() / "data", scratch.Path() / kLevelName);
    if (!game) std::abort(); // the loader accepted this level a moment ago
    if (!orbisk::fuzz::PlayPastLogo(*game)) std::abort();
    orbisk::fuzz::PlayFrames(*game, kFramesInLevel, orbisk::fuzz::kLevelStep);
    return 0;
}
