#pragma once
// Boards of any size for the benchmarks: a level file of `slots` slots in
// lines of ten (the first slot of each line open, the rest for sale), and a
// board save that has every slot bought, so a start restores a full board.
// Also what the benchmarks do to a running level: play into it, and fill it
// so that every line pays.

#include "app/Game.h"
#include "board/Line.h"
#include "board/LineManager.h"
#include "board/PlacementPoint.h"
#include "numbers/Number.h"
#include "numbers/NumberManager.h"
#include "platform/nrbf/RecordCodec.h"
#include "save/MainSaveLoad.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace orbisk::bench {

/// Slots on one line of a generated board.
inline constexpr int kSlotsPerLine = 10;

/// Writes a level of `slots` slots (a multiple of kSlotsPerLine) to `file`.
inline void WriteBoardLevel(const std::filesystem::path& file, int slots) {
    const int lines = slots / kSlotsPerLine;
    const int purchasable = lines * (kSlotsPerLine - 1);
    std::string text = R"({"name": "Bench board",
  "numberColors": {"colors": ["#3A86FF", "#FF9F1C", "#2EC4B6", "#E15AA8", "#F25C2A", "#8E6CF0", "#3A86FF",
                              "#FF9F1C", "#2EC4B6", "#E15AA8"],
                   "disabled": "#A7AFBA", "dollarDefault": "#21B25B", "multiplierDefault": "#FFC83D"},
  "spawnLists": {"spawnLists": [)";
    for (int c = 0; c < kSlotsPerLine; ++c) text += std::string(c ? "," : "") + R"({"spawnList": [1, 2]})";
    text += R"(]}, "speedList": "data/speed.json",
  "cards": {"speed": "data/speedCard.json", "add": "data/addCard.json"},
  "unlockCost": {"costs": [)";
    for (int i = 0; i <= purchasable; ++i) text += (i ? "," : "") + std::to_string(10 + i);
    text += R"(], "additive": 1},
  "levels": 10,
  "crefs": {"money": "money", "moneyReal": "moneyReal", "canAdd": "canAdd", "tutorial": "tutorial",
            "unlockLevel": "unlockLevel", "roundsToEarnMoney": "roundsToEarnMoney",
            "currentLevel": "currentLevelIndex", "speed": "speed", "currentSpeed": "currentSpeed",
            "speedUpgrade": "speedUpgrade", "addCardRank": "addCardRank", "spawnNumber": "spawnNumber",
            "levelEarnings": "levelEarnings"},
  "lines": [)";
    int id = 0;
    for (int l = 0; l < lines; ++l) {
        text +=
            std::string(l ? "," : "") + R"({"multiplier": 2, "defaultPlacementPointCount": 3, "slots": [)";
        for (int s = 0; s < kSlotsPerLine; ++s, ++id)
            text += std::string(s ? "," : "") + "{\"id\": " + std::to_string(id) +
                    (s == 0 ? ", \"unlocked\": true}" : "}");
        text += "]}";
    }
    text += "], \"tray\": [";
    for (int t = 0; t < 4; ++t)
        text += (t ? "," : "") + std::string("{\"id\": ") + std::to_string(id + t) + "}";
    text += "]}\n";
    std::ofstream(file) << text;
}

/// Writes a board save with every one of `slots` slots bought and empty into `dataDir`.
inline void WriteBoughtBoard(const std::filesystem::path& dataDir, int slots) {
    MainSaveLoad record;
    for (int i = 0; i < slots; ++i)
        record.SavedPlacementReferences.Add(MainSaveLoad::PlacementReferences(false, -1, true, i));
    const auto bytes = nrbf::EncodeRecord<MainSaveLoadCodec>(record);
    std::filesystem::create_directories(dataDir);
    std::ofstream out(dataDir / "MainSaveLoad.dat", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

/// Plays frames until the level's lines exist (past the logo); false if they never come.
inline bool PlayIntoLevel(Game& game, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < 2000; ++i) {
        game.Frame(dt);
        if (LineManager::instance.Get()) return true;
    }
    return false;
}

/// Puts a piece in every line's first slot (the one a level opens) where it is empty, so every line
/// holds a connected run: every frame pulses, and every line pays at each beat.
inline void FillEveryLine() {
    for (auto& line : LineManager::instance->GetLines()) {
        PlacementPoint* slot = line->Slot(0);
        if (slot->IsFull()) continue;
        Number* n = NumberManager::instance->SpawnNumber(slot->GetNumberParent(), 3, true);
        slot->Occupy(n, true);
        n->MoveToPlacementPoint();
    }
}

} // namespace orbisk::bench
