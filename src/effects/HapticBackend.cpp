#include "effects/HapticBackend.h"

#include "cref/Crefs.h"

namespace Tavel::Genericsystems {

bool HapticBackend::Enabled() const { return !hapticsEnabled || hapticsEnabled->Value(); }

} // namespace Tavel::Genericsystems
