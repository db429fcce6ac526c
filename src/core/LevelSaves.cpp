#include "core/LevelSaves.h"

#include "cref/Crefs.h"
#include "save/MainSaveLoad.h"

#include <memory>

bool LevelSaves::PrepareFor(int levelIndex, orbisk::DataFolder* folder) {
    if (!savesOfLevel || savesOfLevel->Value() == levelIndex) return false;
    for (Tavel::Cref::CrefBase* cref : freshEachLevel) {
        if (!cref) continue;
        cref->ResetDefaultValue();
        cref->SaveValue();
    }
    // An empty board record: the new level's save handler writes its first board save over it.
    MainSaveLoad::instance = std::make_unique<MainSaveLoad>();
    if (folder) MainSaveLoad::Save(*folder);
    // Last: until this is saved, a restart finds the saves unmarked and resets them again.
    savesOfLevel->SetValue(levelIndex);
    savesOfLevel->SaveValue();
    return true;
}
