// The small pieces under the reader: bounded byte reads, length prefixes,
// UTF-8 checks and the type-name comparison that binds libraries by simple name.

#include "platform/nrbf/ByteReader.h"
#include "platform/nrbf/ClassLayout.h"
#include "platform/nrbf/Utf8.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace orbisk::nrbf {
namespace {

// `error` has to match only the start of the message, and stays empty where a length is expected.
struct PrefixCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::int32_t length; // -1: refused
    const char* error;
};

// Each byte gives seven bits, lowest group first, and a set high bit says that another byte
// follows. A0 9C 01 is 32 + 28 * 128 + 1 * 16384 = 20000. The fifth byte starts at bit 28, so 07
// fills a signed 32-bit length to its maximum and 0F would run into the sign bit.
TEST(NrbfByteReader, LengthPrefixes) {
    const PrefixCase cases[] = {
        {"one byte", {0x7F}, 127, ""},
        {"two bytes", {0x80, 0x01}, 128, ""},
        {"three bytes", {0xA0, 0x9C, 0x01}, 20000, ""},
        {"five bytes, largest length", {0xFF, 0xFF, 0xFF, 0xFF, 0x07}, 2147483647, ""},
        {"not shortest form, as .NET accepts", {0x80, 0x00}, 0, ""},
        {"fifth byte too large",
         {0xFF, 0xFF, 0xFF, 0xFF, 0x0F},
         -1,
         "byte 0: length prefix is longer than 5 bytes"},
        {"six bytes",
         {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01},
         -1,
         "byte 0: length prefix is longer than 5 bytes"},
        {"cut short", {0x80, 0x80}, -1, "byte 0: the stream ends inside a length prefix"},
    };
    for (const PrefixCase& c : cases) {
        SCOPED_TRACE(c.name);
        ByteReader in(c.bytes);
        auto length = in.LengthPrefix();
        if (c.length >= 0) {
            ASSERT_TRUE(length) << length.error();
            EXPECT_EQ(*length, c.length);
            EXPECT_EQ(in.Remaining(), 0u);
        } else {
            ASSERT_FALSE(length);
            // rfind from position 0 can match only at the start, which makes this a starts-with
            // test.
            EXPECT_EQ(length.error().rfind(c.error, 0), 0u) << length.error();
        }
    }
}

TEST(NrbfByteReader, StringLongerThanTheDataIsRefusedBeforeAllocating) {
    // A 2 GiB length with three bytes behind it: must fail on the count, not on memory.
    const std::vector<std::uint8_t> bytes = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x07, 'a', 'b', 'c'};
    ByteReader in(bytes);
    // Reading one byte first puts the prefix at offset 1, so the error must name where the string
    // began, not the start of the data.
    ASSERT_TRUE(in.U8());
    auto text = in.LengthPrefixedString();
    ASSERT_FALSE(text);
    EXPECT_EQ(text.error(), "byte 1: string length 2147483647 is more than the 3 bytes left");
}

TEST(NrbfByteReader, FixedWidthReadsAreLittleEndianAndBounded) {
    const std::vector<std::uint8_t> bytes = {0x78, 0x56, 0x34, 0x12, 0x00, 0x00, 0xC0, 0xFF, 0x01};
    ByteReader in(bytes);
    EXPECT_EQ(*in.I32(), 0x12345678);
    // Bytes 4 to 7 are 0xFFC00000 in little-endian order, a quiet NaN. That leaves one byte for
    // the 8-byte read that follows.
    auto nan = in.F32();
    ASSERT_TRUE(nan);
    EXPECT_TRUE(std::isnan(*nan));
    EXPECT_EQ(in.Offset(), 8u);
    auto cut = in.I64();
    ASSERT_FALSE(cut);
    EXPECT_EQ(cut.error(), "byte 8: the stream ends inside an 8-byte value");
    EXPECT_EQ(in.Offset(), 8u); // A failed read consumes nothing.
}

TEST(NrbfUtf8, AcceptsOnlyWellFormedText) {
    // One literal is split before its "e" because a hex escape takes in every hex digit after it:
    // \x9F followed by e would become a single, too large escape.
    const std::pair<std::string, bool> cases[] = {
        {"plain", true},
        {"Gr\xC3\xBC\xC3\x9F"
         "e \xE2\x9C\x93 \xE6\x95\xB0\xE5\xAD\x97",
         true},
        {"\xF0\x9F\x8E\xB2", true},  // U+1F3B2, four bytes
        {"\xC0\x80", false},         // overlong NUL
        {"\xE0\x80\xAF", false},     // overlong '/'
        {"\xED\xA0\x80", false},     // a UTF-16 surrogate
        {"\xF4\x90\x80\x80", false}, // above U+10FFFF
        {"\xE2\x82", false},         // cut short
        {"\x80", false},             // stray continuation byte
        {"\xFF", false},
    };
    for (const auto& [text, valid] : cases)
        EXPECT_EQ(IsValidUtf8(text), valid) << testing::PrintToString(text);
}

// Version, culture and key token may differ, even inside the generic argument. The type name and
// the library's simple name must still match, and an array suffix counts as part of the type name.
TEST(NrbfTypeNames, LibrariesBindBySimpleName) {
    const char* list =
        "System.Collections.Generic.List`1[[Game.Item, Game, Version=0.0.0.0, Culture=neutral, "
        "PublicKeyToken=null]]";
    EXPECT_TRUE(SameTypeName(list, list));
    EXPECT_TRUE(SameTypeName(list, "System.Collections.Generic.List`1[[Game.Item, Game, Version=1.2.3.4, "
                                   "Culture=neutral, PublicKeyToken=0123456789abcdef]]"));
    EXPECT_FALSE(SameTypeName(list, "System.Collections.Generic.List`1[[Game.Item, Other, Version=0.0.0.0, "
                                    "Culture=neutral, PublicKeyToken=null]]"));
    EXPECT_FALSE(SameTypeName(list, "System.Collections.Generic.List`1[[Game.Thing, Game, Version=0.0.0.0, "
                                    "Culture=neutral, PublicKeyToken=null]]"));
    EXPECT_FALSE(SameTypeName("Game.Item", "Game.Item[]"));
    EXPECT_EQ(SimpleLibraryName("Game, Version=1.0.0.0, Culture=neutral"), "Game");
    EXPECT_EQ(SimpleLibraryName("Game"), "Game");
}

} // namespace
} // namespace orbisk::nrbf
