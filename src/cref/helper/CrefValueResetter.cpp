/*
 * Resets the listed variables through ResetDefaultValue, which also notifies the listeners of
 * those that hold a value; resetOnStart decides whether OnCreate or OnStart does it.
 */
#include "cref/helper/CrefValueResetter.h"

namespace Tavel::Cref::Helper {

void CrefValueResetter::ResetAllCrefs() {
    for (CrefBase* c : crefToReset)
        if (c) c->ResetDefaultValue();
}

void CrefValueResetter::OnCreate() {
    if (!resetOnStart) ResetAllCrefs();
}

void CrefValueResetter::OnStart() {
    if (resetOnStart) ResetAllCrefs();
}

std::span<const orbisk::Operation> CrefValueResetter::Operations() const {
    static constexpr orbisk::Operation ops[] = {
        orbisk::Op<&CrefValueResetter::ResetAllCrefs>("ResetAllCrefs")};
    return ops;
}

} // namespace Tavel::Cref::Helper
