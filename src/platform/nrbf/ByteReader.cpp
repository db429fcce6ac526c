/*
 * Decodes length prefixes and the strings behind them, and words the errors for reads that run out
 * of bytes. Each step checks what is left before touching the span, then moves the shared offset
 * forward. A failed read does not rewind the offset, so string and prefix errors name the saved
 * start.
 */
#include "platform/nrbf/ByteReader.h"

namespace orbisk::nrbf {

std::string ErrorAt(std::size_t offset, std::string_view message) {
    std::string out = "byte " + std::to_string(offset) + ": ";
    out.append(message);
    return out;
}

std::string ByteReader::EndsInsideValue(std::size_t size) const {
    const char* what = size == 1 ? "a 1-byte value" : size == 4 ? "a 4-byte value" : "an 8-byte value";
    return ErrorAt(offset_, std::string("the stream ends inside ") + what);
}

tl::expected<std::int32_t, std::string> ByteReader::LengthPrefix() {
    const std::size_t start = offset_;
    std::uint32_t value = 0;
    for (int i = 0; i < 5; ++i) {
        if (Remaining() == 0)
            return tl::make_unexpected(ErrorAt(start, "the stream ends inside a length prefix"));
        // Seven bits per byte, lowest group first: AC 02 gives 44 + (2 << 7) = 300.
        const std::uint8_t byte = bytes_[offset_++];
        // The fifth byte holds bits 28-31; anything past bit 30 would not fit a length.
        if (i == 4 && byte > 0x07) {
            return tl::make_unexpected(
                ErrorAt(start, "length prefix is longer than 5 bytes or above 2147483647"));
        }
        value |= static_cast<std::uint32_t>(byte & 0x7F) << (7 * i);
        if ((byte & 0x80) == 0) break;
    }
    return static_cast<std::int32_t>(value);
}

tl::expected<std::string_view, std::string> ByteReader::LengthPrefixedString() {
    const std::size_t start = offset_;
    auto length = LengthPrefix();
    if (!length) return tl::make_unexpected(length.error());
    const auto count = static_cast<std::size_t>(*length);
    // Comparing with the bytes left, rather than adding to the offset, cannot overflow.
    if (count > Remaining()) {
        return tl::make_unexpected(ErrorAt(start, "string length " + std::to_string(count) +
                                                      " is more than the " + std::to_string(Remaining()) +
                                                      " bytes left"));
    }
    const char* begin = reinterpret_cast<const char*>(bytes_.data() + offset_);
    offset_ += count;
    // The view points into the stream's own bytes, which must outlive it.
    return std::string_view(begin, count);
}

} // namespace orbisk::nrbf
