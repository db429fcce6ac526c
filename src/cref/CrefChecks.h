#pragma once
// Values that come back from a save are checked by their owners (money must be
// a finite amount of zero or more, a counter must stay inside its price list).
// A well-formed save can still hold a value the game cannot use: a hand edit, a
// file from another build, a flipped bit that still decodes. Its owner rejects
// it here, the same way for every variable.

#include <string>

namespace Tavel::Cref {

class CrefBase;

/// Rejects the value `cref` just loaded: its file is kept aside as "<name>.corrupt", the
/// player is told in one line what was wrong (`problem`), and the variable takes its
/// default, saved afresh.
void RejectLoadedValue(CrefBase& cref, const std::string& problem);

} // namespace Tavel::Cref
