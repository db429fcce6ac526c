#pragma once
// A cursor over the bytes of a stream that never reads past the end. Every
// read either returns its value or an error naming the byte where it failed,
// which is what ends up in the message a player's broken save produces.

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

    /// One byte.
    tl::expected<std::uint8_t, std::string> U8();
    /// A little-endian signed 32-bit integer.
    tl::expected<std::int32_t, std::string> I32();
    /// A little-endian signed 64-bit integer.
    tl::expected<std::int64_t, std::string> I64();
    /// A little-endian unsigned 64-bit integer.
    tl::expected<std::uint64_t, std::string> U64();
    /// An IEEE binary32 value, bits kept as written (NaN payloads too).
    tl::expected<float, std::string> F32();
    /// An IEEE binary64 value, bits kept as written.
    tl::expected<double, std::string> F64();
    /// A 7-bit varint length of at most five bytes and at most INT32_MAX.
    tl::expected<std::int32_t, std::string> LengthPrefix();
    /// A length-prefixed run of bytes, as a view into the stream.
    tl::expected<std::string_view, std::string> LengthPrefixedString();

private:
    tl::expected<std::span<const std::uint8_t>, std::string> Take(std::size_t count, std::string_view what);

    std::span<const std::uint8_t> bytes_;
    std::size_t offset_ = 0;
};

} // namespace orbisk::nrbf
