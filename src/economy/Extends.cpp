/*
 * Formats whole money amounts and moves a transform along one axis. The transform shortcuts read a
 * position, let the header's vector helpers replace or offset one coordinate, and write the whole
 * vector back.
 */
#include "economy/Extends.h"

#include "platform/format/MoneyText.h"
#include "platform/scene/Transform.h"

namespace Tavel::Genericsystems {

using orbisk::Transform;
using orbisk::Vec3;

std::string Extends::ToMoneyString(std::uint64_t val) { return orbisk::WholeMoneyText(val, 2, true); }

void Extends::SetLocalX(Transform& t, float a) { t.SetLocalPosition(SetX(t.LocalPosition(), a)); }
void Extends::SetLocalY(Transform& t, float a) { t.SetLocalPosition(SetY(t.LocalPosition(), a)); }
void Extends::SetLocalZ(Transform& t, float a) { t.SetLocalPosition(SetZ(t.LocalPosition(), a)); }
// Offsets add to the local position just read: 2 on x takes (1, 5, 0) to (3, 5, 0).
void Extends::AddLocalX(Transform& t, float a) { t.SetLocalPosition(AddX(t.LocalPosition(), a)); }
void Extends::AddLocalY(Transform& t, float a) { t.SetLocalPosition(AddY(t.LocalPosition(), a)); }
void Extends::AddLocalZ(Transform& t, float a) { t.SetLocalPosition(AddZ(t.LocalPosition(), a)); }
// The inner call gets a Vec3, so it picks the vector overload and does not recurse.
void Extends::SetX(Transform& t, float a) { t.SetPosition(SetX(t.Position(), a)); }
void Extends::SetY(Transform& t, float a) { t.SetPosition(SetY(t.Position(), a)); }
void Extends::SetZ(Transform& t, float a) { t.SetPosition(SetZ(t.Position(), a)); }
void Extends::AddX(Transform& t, float a) { t.SetPosition(AddX(t.Position(), a)); }
void Extends::AddY(Transform& t, float a) { t.SetPosition(AddY(t.Position(), a)); }
void Extends::AddZ(Transform& t, float a) { t.SetPosition(AddZ(t.Position(), a)); }

} // namespace Tavel::Genericsystems
