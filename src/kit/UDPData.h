#pragma once
// A packet of bytes for a link to a companion tool (a haptics tester on the
// same network, say). The kit only carries the bytes; this game sends
// nothing over any network.

#include <cstdint>
#include <utility>
#include <vector>

namespace Tavel::Genericsystems::UDP {

/// Bytes of one message.
class UDPData {
public:
    std::vector<std::uint8_t> data;

    explicit UDPData(std::vector<std::uint8_t> bytes) : data(std::move(bytes)) {}
};

} // namespace Tavel::Genericsystems::UDP
