/*
 * Turns sets of saves into save codes with SaveCodeText and reads them back with ReadSaveCode,
 * which must give either equal entries or a one-line reason. The refused codes are made in two
 * ways: by damaging a good code, and by encoding entries that SaveCodeText takes as they are but
 * the reader must turn down. The name rule behind many of those refusals, IsPlainSaveName, is then
 * checked on its own.
 */
#include "platform/storage/SaveBundle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orbisk {
namespace {

// The braces pick the constructor that takes a range, since iterators cannot become single bytes.
std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// Three kinds of content: plain text, each byte value from 0 to 255 once, and an empty file, which
// must come back as an entry and not vanish.
std::vector<BundleEntry> SomeSaves() {
    std::vector<std::uint8_t> everyByte(256);
    for (std::size_t i = 0; i < everyByte.size(); ++i) everyByte[i] = static_cast<std::uint8_t>(i);
    return {{"/TavelCore.dat", Bytes("legacy")}, {"/Cref/money.sav", everyByte}, {"/Progress.dat", {}}};
}

TEST(SaveBundle, ASaveCodeReadsBackAsTheSavesItWasMadeOf) {
    const std::vector<BundleEntry> saves = SomeSaves();
    const std::string code = SaveCodeText(saves);
    // With a start of 0, rfind can match at the very front and nowhere else, so this asks whether
    // the code begins with the prefix.
    EXPECT_EQ(code.rfind(kSaveCodePrefix, 0), 0u);
    // The search starts behind the prefix, so the prefix itself may hold characters outside this
    // alphabet.
    EXPECT_EQ(code.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_",
                                     kSaveCodePrefix.size()),
              std::string::npos)
        << "a code survives any text box, address bar or chat: " << code;
    // The second form has the blanks and line ends that copying tends to add; the reader has to
    // trim them at both ends.
    for (const std::string& pasted : {code, "\n  " + code + "\r\n"}) {
        auto back = ReadSaveCode(pasted);
        ASSERT_TRUE(back) << back.error();
        EXPECT_EQ(*back, saves);
    }
    // Every length of the last group of base64 characters (0, 2 and 3 left over) decodes.
    for (std::size_t extra = 0; extra < 3; ++extra) {
        // Contents of 10, 11 and 12 bytes: as long as the container adds a fixed number of bytes,
        // the three totals leave each remainder modulo 3 once.
        std::vector<BundleEntry> sized{{"/MainSaveLoad.dat", std::vector<std::uint8_t>(10 + extra, 7)}};
        auto back = ReadSaveCode(SaveCodeText(sized));
        ASSERT_TRUE(back) << back.error();
        EXPECT_EQ(*back, sized);
    }
}

// A container the game never writes: its entries as given, its checksum right.
std::string CodeOf(std::vector<BundleEntry> entries) { return SaveCodeText(entries); }

TEST(SaveBundle, HostileCodesAreRefusedWithTheirReason) {
    const std::string good = SaveCodeText(SomeSaves());
    std::string flipped = good;
    // An 'A' becomes 'B' and anything else becomes 'A', so the character really changes yet stays
    // in the alphabet. The code therefore gets past the character check and fails on its checksum.
    flipped[flipped.size() / 2] = flipped[flipped.size() / 2] == 'A' ? 'B' : 'A';
    std::vector<BundleEntry> many;
    // The <= makes one entry more than the limit, and the numbered names keep the duplicate check
    // from answering first.
    for (std::size_t i = 0; i <= kMaxBundleEntries; ++i)
        many.push_back({"/Cref/v" + std::to_string(i) + ".sav", {}});
    struct Case {
        const char* what;
        std::string code;
        const char* reason;
    };
    // Each reason is a part of the expected message, so a code refused on other grounds fails the
    // test too. In the last row 2 * kMaxBundleBytes characters would decode to 1.5 times
    // kMaxBundleBytes, as four characters carry three bytes.
    const Case cases[] = {
        {"nothing", "  \n", "is empty"},
        {"another prefix", "ORBISK9:" + good.substr(kSaveCodePrefix.size()), "not a save code of Orbisk"},
        {"no prefix", good.substr(kSaveCodePrefix.size()), "not a save code of Orbisk"},
        {"cut in half", good.substr(0, good.size() / 2), "checksum"},
        {"cut to the prefix", std::string(kSaveCodePrefix), "cut short"},
        {"cut by one character", good.substr(0, good.size() - 1), "cut short"},
        {"one character changed", flipped, "checksum"},
        {"a character of no code", good.substr(0, 20) + "+" + good.substr(21), "not part of a save code"},
        {"climbing out", CodeOf({{"/../escape.sav", {}}}), "outside the game's saves"},
        {"climbing out of a folder", CodeOf({{"/Cref/../../x.sav", {}}}), "outside the game's saves"},
        {"no leading slash", CodeOf({{"Cref/money.sav", {}}}), "outside the game's saves"},
        {"two folders deep", CodeOf({{"/a/b/c.sav", {}}}), "outside the game's saves"},
        {"an empty step", CodeOf({{"/Cref//money.sav", {}}}), "outside the game's saves"},
        {"a backslash", CodeOf({{"/Cref\\money.sav", {}}}), "outside the game's saves"},
        {"a file past any save",
         CodeOf({{"/MainSaveLoad.dat", std::vector<std::uint8_t>(kMaxBundleEntryBytes + 1)}}),
         "larger than any save"},
        {"one file twice", CodeOf({{"/TavelCore.dat", Bytes("a")}, {"/TavelCore.dat", Bytes("b")}}), "twice"},
        {"more files than a game has", CodeOf(many), "more files"},
        {"past the largest code", std::string(kSaveCodePrefix) + std::string(2 * kMaxBundleBytes, 'A'),
         "larger than any"},
    };
    for (const Case& c : cases) {
        auto read = ReadSaveCode(c.code);
        // A code that is accepted ends the test here, because the lines below need an error to
        // look at.
        ASSERT_FALSE(read) << c.what;
        EXPECT_NE(read.error().find(c.reason), std::string::npos) << c.what << ": " << read.error();
        EXPECT_EQ(read.error().find('\n'), std::string::npos) << "one line: " << c.what;
    }
}

// Accepted names start with a slash and have at most one folder. The others break one rule each,
// such as an empty step, a step of dots, a second folder, a space or a letter beyond ASCII.
TEST(SaveBundle, PlainSaveNames) {
    for (const char* ok : {"/TavelCore.dat", "/Cref/money.sav", "/Progress.dat", "/Cref/a-b_c.sav"})
        EXPECT_TRUE(IsPlainSaveName(ok)) << ok;
    for (const char* bad : {"", "/", "TavelCore.dat", "/..", "/./x", "/Cref/", "/Cref/.", "/a/b/c", "/x y",
                            "/Cref/m\xc3\xa9.sav", "//x"})
        EXPECT_FALSE(IsPlainSaveName(bad)) << bad;
}

} // namespace
} // namespace orbisk
