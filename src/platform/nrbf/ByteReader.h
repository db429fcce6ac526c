#pragma once
// A cursor over the bytes of a stream that never reads past the end. Every
// read either returns its value or an error naming the byte where it failed,
// which is what ends up in the message a player's broken save produces.

#include "platform/nrbf/BitCast.h"

#include <tl/expected.hpp>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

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
    tl::expected<std::uint8_t, std::string> U8() { return Read<std::uint8_t>(); }
    /// A little-endian signed 32-bit integer.
    tl::expected<std::int32_t, std::string> I32() { return Read<std::int32_t>(); }
    /// A little-endian signed 64-bit integer.
    tl::expected<std::int64_t, std::string> I64() { return Read<std::int64_t>(); }
    /// A little-endian unsigned 64-bit integer.
    tl::expected<std::uint64_t, std::string> U64() { return Read<std::uint64_t>(); }
    /// An IEEE binary32 value, bits kept as written (NaN payloads too).
    tl::expected<float, std::string> F32() { return Read<float>(); }
    /// An IEEE binary64 value, bits kept as written.
    tl::expected<double, std::string> F64() { return Read<double>(); }

    /// True when `count` more bytes are there; the reads after it then need no check of their own.
    bool Has(std::size_t count) const { return Remaining() >= count; }
    /// The next value of type T (an integer, float or double), after Has(sizeof(T)) said it is there.
    template<typename T>
    T Take() {
        if constexpr (std::is_floating_point_v<T>) {
            using Bits = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
            return BitCast<T>(Next<Bits>());
        } else {
            return static_cast<T>(Next<std::make_unsigned_t<T>>());
        }
    }
    /// The error of a fixed-size read of `size` bytes that the stream is too short for.
    std::string EndsInsideValue(std::size_t size) const;

    /// A 7-bit varint length of at most five bytes and at most INT32_MAX.
    tl::expected<std::int32_t, std::string> LengthPrefix();
    /// A length-prefixed run of bytes, as a view into the stream.
    tl::expected<std::string_view, std::string> LengthPrefixedString();

private:
    /// A checked Take.
    template<typename T>
    tl::expected<T, std::string> Read() {
        if (!Has(sizeof(T))) return tl::make_unexpected(EndsInsideValue(sizeof(T)));
        return Take<T>();
    }
    /// The next sizeof(T) bytes as a little-endian T; the caller has checked they are there.
    template<typename T>
    T Next() {
        // One load on a little-endian machine (every one the game runs on); bytes swapped otherwise.
        T value;
        std::memcpy(&value, bytes_.data() + offset_, sizeof(T));
        if constexpr (std::endian::native == std::endian::big) {
            T swapped = 0;
            for (std::size_t i = 0; i < sizeof(T); ++i)
                swapped = static_cast<T>((swapped << 8) | ((value >> (8 * i)) & 0xFF));
            value = swapped;
        }
        offset_ += sizeof(T);
        return value;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t offset_ = 0;
};

} // namespace orbisk::nrbf
