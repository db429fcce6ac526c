#pragma once
// Reading a shared variable named in a data file: the field holds the
// variable's Id, and the variable must exist in the brain with the kind the
// reader asks for. Level files, the kit level and the game file all name
// their variables this way, so they all fail with the same message.

#include "cref/CrefBrain.h"
#include "platform/data/JsonField.h"

#include <string>

namespace orbisk {

/// The variable of kind `Kind` whose Id `field` holds; `kindName` names the kind in the error.
template<class Kind>
LoadResult<Kind*> ReadCref(const JsonField& field, const Tavel::Cref::CrefBrain& brain,
                           const char* kindName) {
    ORBISK_TRY(id, field.NonEmptyString());
    auto* cref = dynamic_cast<Kind*>(brain.Find(id));
    if (!cref)
        return field.Fail(std::string("the Id of a ") + kindName + " variable in crefs (\"" + id +
                          "\" is not)");
    return cref;
}

} // namespace orbisk
