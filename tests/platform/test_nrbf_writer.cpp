// The writer's bytes for the records whose form depends on a count: length
// prefixes and null runs. The golden save files cover whole streams.

#include "platform/nrbf/NrbfWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace orbisk::nrbf {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Written(const Writer& out) { return Bytes(out.Bytes().begin(), out.Bytes().end()); }

TEST(NrbfWriter, StringLengthPrefixCountsBytesInSevenBitGroups) {
    // Each prefix byte carries seven bits, lowest group first, with the high bit set while more
    // follow. 20000 is 0x4E20: its low seven bits 0x20 become 0xA0, the next seven 0x1C become
    // 0x9C, and the last 1 ends the prefix.
    const std::pair<std::size_t, Bytes> cases[] = {
        {0, {0x00}},
        {1, {0x01}},
        {127, {0x7F}},
        {128, {0x80, 0x01}},
        {16383, {0xFF, 0x7F}},
        {16384, {0x80, 0x80, 0x01}},
        {20000, {0xA0, 0x9C, 0x01}},
    };
    for (const auto& [length, prefix] : cases) {
        SCOPED_TRACE(length);
        Writer out;
        out.String(3, std::string(length, 'x'));
        // Record tag 0x06, then the id 3 passed to String as a little-endian 32-bit integer.
        Bytes expected = {0x06, 0x03, 0x00, 0x00, 0x00};
        for (std::uint8_t byte : prefix) expected.push_back(byte);
        expected.resize(expected.size() + length, 'x');
        EXPECT_EQ(Written(out), expected);
    }
}

TEST(NrbfWriter, NullRunsUseTheShortestRecord) {
    // Zero nulls write nothing, one is a lone tag, up to 255 take a tag and a one-byte count, and
    // from 256 the count grows to four little-endian bytes: 412 is 0x19C, so 9C 01 00 00.
    const std::pair<std::int32_t, Bytes> cases[] = {
        {0, {}},
        {1, {0x0A}},
        {2, {0x0D, 0x02}},
        {255, {0x0D, 0xFF}},
        {256, {0x0E, 0x00, 0x01, 0x00, 0x00}},
        {412, {0x0E, 0x9C, 0x01, 0x00, 0x00}},
    };
    for (const auto& [count, expected] : cases) {
        SCOPED_TRACE(count);
        Writer out;
        out.Nulls(count);
        EXPECT_EQ(Written(out), expected);
    }
}

TEST(NrbfWriter, ClassRecordsNameTheirLibraryBySimpleName) {
    static constexpr MemberLayout kMembers[] = {{"n", BinaryType::Primitive, PrimitiveType::Int32}};
    static constexpr ClassLayout kLayout{"A", "Lib", kMembers};
    Writer out;
    // Taking the root's id before the library is written gives the root 1 and the library 2, which
    // the expected bytes rely on.
    const std::int32_t root = out.NewId();
    out.Header(root);
    const std::int32_t library = out.Library("Lib, Version=2.0.0.0");
    out.ClassWithMembersAndTypes(root, kLayout);
    out.Int32(-2);
    out.MessageEnd();
    // The layout says only "Lib", yet the class record ends with library id 2, so the writer
    // matched it to the part before the comma. The 20 is the length of the full library string.
    const Bytes expected = {0x00, 0x01, 0,    0,    0,   0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0,   0,    0,   0x00,
                            0,    0,    0, // header
                            0x0C, 0x02, 0,    0,    0,   20,   'L',  'i',  'b',  ',',  ' ', 'V',  'e', 'r',
                            's',  'i',  'o',  'n',  '=', '2',  '.',  '0',  '.',  '0',  '.', '0', // library 2
                            0x05, 0x01, 0,    0,    0,   0x01, 'A',  0x01, 0,    0,    0,   0x01, 'n', 0x00,
                            0x08, 0x02, 0,    0,    0, // class, lib 2
                            0xFE, 0xFF, 0xFF, 0xFF, 0x0B};
    EXPECT_EQ(library, 2);
    EXPECT_EQ(Written(out), expected);
}

} // namespace
} // namespace orbisk::nrbf
