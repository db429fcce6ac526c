#pragma once
// The registry of every shared variable of the game. At start it gives each
// one its default (and so a first change event); it also knows where the
// variables' save files live.

#include "cref/CrefBase.h"

#include <string>
#include <string_view>
#include <vector>

namespace Tavel::Cref {

/// Registry of all variables.
class CrefBrain : public orbisk::DataAsset {
public:
    /// Where the variable assets are authored; nothing reads it at run time.
    static constexpr std::string_view CrefAssetFolderPath = "assets/crefs.json";

    /// Every variable of the game, in authored order.
    std::vector<CrefBase*> allCrefs;

    /// Calls Init on every variable, in list order.
    void Init();
    /// The save folder of the variables: data folder + "/Cref/".
    std::string CrefSaveFolderPath() const;
    /// Variable with this Id, or null.
    CrefBase* Find(std::string_view id) const;

    void SetSaveFolder(orbisk::DataFolder* folder) { folder_ = folder; }

private:
    orbisk::DataFolder* folder_ = nullptr;
};

} // namespace Tavel::Cref
