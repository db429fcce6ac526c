#pragma once
// A cursor over the bytes of a stream that never reads past the end. Every
// read either returns its value or an error naming the byte where it failed,
// which is what ends up in the message a player's broken save produces.

#include "platform/nrbf/BitCast.h"

#include <tl/expected.hpp>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace orbisk::nrbf {

/// "byte <offset>: <message>", the form of every reader error.
std::string ErrorAt(std::size_t offset, std::string_view message);

/// Little-endian reads from a byte span, each checked against what is left.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    /// Where the next read starts.
    std::size_t Offset() const { return offset_; }
    /// How many bytes are left.
    std::size_t Remaining() const { return bytes_.size() - offset_; }

    // The fixed-size reads are inline: a save is mostly small integers, read one at a time.

    /// One byte.
    tl::expected<std::uint8_t, std::string> U8() {
        if (Remaining() < 1) return tl::make_unexpected(EndsInside("a 1-byte value"));
        return bytes_[offset_++];
    }
    /// A little-endian signed 32-bit integer.
    tl::expected<std::int32_t, std::string> I32() {
        if (Remaining() < 4) return tl::make_unexpected(EndsInside("a 4-byte value"));
        return static_cast<std::int32_t>(Next<std::uint32_t>());
    }
    /// A little-endian signed 64-bit integer.
    tl::expected<std::int64_t, std::string> I64() {
        if (Remaining() < 8) return tl::make_unexpected(EndsInside("an 8-byte value"));
        return static_cast<std::int64_t>(Next<std::uint64_t>());
    }
    /// A little-endian unsigned 64-bit integer.
    tl::expected<std::uint64_t, std::string> U64() {
        if (Remaining() < 8) return tl::make_unexpected(EndsInside("an 8-byte value"));
        return Next<std::uint64_t>();
    }
    /// An IEEE binary32 value, bits kept as written (NaN payloads too).
    tl::expected<float, std::string> F32() {
        if (Remaining() < 4) return tl::make_unexpected(EndsInside("a 4-byte value"));
        return BitCast<float>(Next<std::uint32_t>());
    }
    /// An IEEE binary64 value, bits kept as written.
    tl::expected<double, std::string> F64() {
        if (Remaining() < 8) return tl::make_unexpected(EndsInside("an 8-byte value"));
        return BitCast<double>(Next<std::uint64_t>());
    }
    /// A 7-bit varint length of at most five bytes and at most INT32_MAX.
    tl::expected<std::int32_t, std::string> LengthPrefix();
    /// A length-prefixed run of bytes, as a view into the stream.
    tl::expected<std::string_view, std::string> LengthPrefixedString();

private:
    /// The error of a read that the stream is too short for.
    std::string EndsInside(std::string_view what) const;
    /// The next sizeof(T) bytes as a little-endian T; the caller has checked they are there.
    template<typename T>
    T Next() {
        T value = 0;
        for (std::size_t i = sizeof(T); i-- > 0;) value = static_cast<T>((value << 8) | bytes_[offset_ + i]);
        offset_ += sizeof(T);
        return value;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t offset_ = 0;
};

} // namespace orbisk::nrbf
