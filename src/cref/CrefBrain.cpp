/*
 * Initialises the registered variables in list order and finds them by a linear search on Id,
 * which returns the first match or null.
 */
#include "cref/CrefBrain.h"

#include "platform/storage/DataFolder.h"

namespace Tavel::Cref {

void CrefBrain::Init() {
    for (CrefBase* cref : allCrefs) cref->Init();
}

std::string CrefBrain::CrefSaveFolderPath() const {
    // With no data folder set, the result is just "/Cref/".
    return (folder_ ? folder_->Path() : std::string()) + "/Cref/";
}

CrefBase* CrefBrain::Find(std::string_view id) const {
    for (CrefBase* cref : allCrefs)
        if (cref->Id == id) return cref;
    return nullptr;
}

} // namespace Tavel::Cref
