/*
 * Replaces a refused value with the default, setting the old file aside first because SaveValue
 * then writes under the same name.
 */
#include "cref/CrefChecks.h"

#include "cref/CrefBase.h"
#include "platform/storage/SaveReading.h"

namespace Tavel::Cref {

void RejectLoadedValue(CrefBase& cref, const std::string& problem) {
    if (orbisk::DataFolder* folder = cref.SaveFolder())
        orbisk::SetAsideSave(*folder, cref.SaveFileName(), problem, "starting from its default");
    cref.ResetDefaultValue();
    cref.SaveValue();
}

} // namespace Tavel::Cref
