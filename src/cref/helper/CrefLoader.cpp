/*
 * Runs LoadValue or SaveValue over the authored list, skipping empty entries, and offers both as
 * named operations.
 */
#include "cref/helper/CrefLoader.h"

namespace Tavel::Cref::Helper {

void CrefLoader::LoadAllCrefs() {
    for (auto& cref : crefs)
        if (cref) cref->LoadValue();
}

void CrefLoader::SaveAllCrefs() {
    for (auto& cref : crefs)
        if (cref) cref->SaveValue();
}

std::span<const orbisk::Operation> CrefLoader::Operations() const {
    // Static, so the returned span stays valid after the call.
    static constexpr orbisk::Operation ops[] = {
        orbisk::Op<&CrefLoader::LoadAllCrefs>("LoadAllCrefs"),
        orbisk::Op<&CrefLoader::SaveAllCrefs>("SaveAllCrefs"),
    };
    return ops;
}

} // namespace Tavel::Cref::Helper
