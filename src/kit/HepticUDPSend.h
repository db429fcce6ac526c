#pragma once
// The place for sending haptic requests to a companion tool over the local
// network. The game sends nothing anywhere, so the sender has no behaviour.

namespace Tavel::Genericsystems::UDP {

/// An empty sender (a shell).
class HepticUDPSend {};

} // namespace Tavel::Genericsystems::UDP
