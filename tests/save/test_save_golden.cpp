// Every golden save file against the JSON listed for it in cases.json: reading
// gives that record, writing that record gives the file back byte for byte
// (except the read-only cases), and every file under bad/ is refused.

#include "SaveRecordJson.h"

#include "core/SaveRecord.h"
#include "platform/nrbf/BitCast.h"
#include "platform/nrbf/RecordCodec.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using PlacementReferences = MainSaveLoad::PlacementReferences;

// Case names are paths relative to this folder, with forward slashes.
const fs::path kFixtures = fs::path(ORBISK_FIXTURE_DIR) / "nrbf";

// Binary mode keeps line-end bytes as they are, and the streambuf iterator does not skip
// whitespace as a formatted read would. A file that cannot be opened gives an empty vector, not an
// error.
Bytes ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

/// cases.json, one case per line: file name → the line's JSON text ("reject" for must-reject files).
std::map<std::string, std::string> LoadCases() {
    std::map<std::string, std::string> cases;
    std::ifstream in(kFixtures / "cases.json");
    std::string line;
    // A line such as "a.bin": {"x":1}, gives the key a.bin and the value {"x":1}. The name ends at
    // the first quote followed by a colon and a space, and one trailing comma is dropped. Lines
    // without such a pair, like the outer braces, are skipped. The value stays raw text because
    // the tests compare it character for character.
    while (std::getline(in, line)) {
        const auto open = line.find('"');
        const auto close = line.find("\": ", open + 1);
        if (open == std::string::npos || close == std::string::npos) continue;
        std::string value = line.substr(close + 3);
        if (!value.empty() && value.back() == ',') value.pop_back();
        cases[line.substr(open + 1, close - open - 1)] = value;
    }
    return cases;
}

// The map is sorted, so the cases come in name order. If cases.json cannot be opened the list is
// empty, and the folder test below then reports each .bin file as unlisted.
std::vector<std::string> CaseNames() {
    std::vector<std::string> names;
    for (const auto& [name, json] : LoadCases()) names.push_back(name);
    return names;
}

// Valid files the writer does not reproduce: what it writes instead is checked separately.
const std::set<std::string> kReadOnly = {"string_stale_tail.bin", "string_shared_instance.bin",
                                         "board_shared_entry.bin", "int_library_version_differs.bin"};

class GoldenSave : public testing::TestWithParam<std::string> {};

TEST_P(GoldenSave, ReadsAsListedAndWritesBack) {
    const std::string& name = GetParam();
    const std::string json = LoadCases().at(name);
    const Bytes file = ReadFile(kFixtures / name);
    auto read = ReadSaveRecord(file);
    // The value is raw JSON text, so the quotes are part of what is compared.
    if (json == "\"reject\"") {
        ASSERT_FALSE(read) << "accepted a file that must be refused";
        // Finding the text at position 0 means the message starts with it: a refusal has to say at
        // which byte reading stopped.
        EXPECT_EQ(read.error().rfind("byte ", 0), 0u) << read.error();
        return;
    }
    ASSERT_TRUE(read) << read.error();
    auto expected = SaveRecordFromJsonText(json);
    ASSERT_TRUE(expected) << expected.error();

    // By value: the two records write the same bits (so -0.0 and NaN payloads count).
    EXPECT_EQ(WriteSaveRecord(*read), WriteSaveRecord(*expected));
    // And the dump is the listed line itself, number layout included.
    EXPECT_EQ(SaveRecordToJsonText(*read), json);

    // These bytes come from the JSON side and not from the record just read, so a mistake shared
    // by reader and writer cannot hide in a round trip.
    const Bytes written = WriteSaveRecord(*expected);
    if (!kReadOnly.contains(name)) {
        EXPECT_EQ(written, file);
    } else if (name == "string_stale_tail.bin") {
        // What a later, shorter save left in front of the stale bytes.
        ASSERT_LT(written.size(), file.size());
        // The length check above must stop the test first, since this range would otherwise run
        // past the end of the file.
        EXPECT_EQ(written, Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(written.size())));
    } else {
        // For the other read-only files the writer's own form has to differ from the file and be
        // stable: reading it and writing it again gives the same bytes.
        EXPECT_NE(written, file);
        auto again = ReadSaveRecord(written);
        ASSERT_TRUE(again) << again.error();
        EXPECT_EQ(WriteSaveRecord(*again), written);
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, GoldenSave, testing::ValuesIn(CaseNames()),
                         [](const testing::TestParamInfo<std::string>& fixture) {
                             // Test names may hold only letters, digits and underscores, so
                             // bad/x.bin becomes bad_x_bin. They must also be unique, so two files
                             // may not differ only in the replaced characters.
                             std::string id;
                             for (char c : fixture.param)
                                 id += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return id;
                         });

// The parameterised test starts from the list and this one from the folder, so a file added
// without a line in cases.json is noticed too.
TEST(GoldenSaveFolder, EveryFileIsListedAndEveryBadFileRefused) {
    const auto cases = LoadCases();
    for (const auto& entry : fs::recursive_directory_iterator(kFixtures)) {
        if (entry.path().extension() != ".bin") continue;
        // The generic form uses forward slashes on every platform, which both the keys in
        // cases.json and the bad/ prefix below rely on.
        const std::string name = fs::relative(entry.path(), kFixtures).generic_string();
        EXPECT_TRUE(cases.contains(name)) << name << " is not in cases.json";
        if (name.rfind("bad/", 0) == 0) {
            EXPECT_FALSE(ReadSaveRecord(ReadFile(entry.path()))) << name;
        }
    }
}

// ReadSaveRecord takes any of these record kinds, while DecodeRecord is tied to one codec. A
// well-formed file of another kind must be refused, with the unexpected class named in the
// message.
TEST(SaveRecordCodecs, EachDecoderTakesOnlyItsOwnRecord) {
    using orbisk::nrbf::DecodeRecord;
    const Bytes board = ReadFile(kFixtures / "board_1.bin");
    const Bytes cref = ReadFile(kFixtures / "int_typical.bin");
    const Bytes legacy = ReadFile(kFixtures / "saveloadsystem.bin");
    EXPECT_TRUE(DecodeRecord<MainSaveLoadCodec>(board));
    EXPECT_TRUE(DecodeRecord<Tavel::Cref::CrefRecordCodec>(cref));
    EXPECT_TRUE(DecodeRecord<SaveLoadSystemCodec>(legacy));
    EXPECT_NE(DecodeRecord<Tavel::Cref::CrefRecordCodec>(board).error().find(
                  "'MainSaveLoad' is not a class this reader accepts"),
              std::string::npos);
    EXPECT_FALSE(DecodeRecord<MainSaveLoadCodec>(cref));
    EXPECT_FALSE(DecodeRecord<SaveLoadSystemCodec>(board));
}

// ---- The saved list grows and counts changes as the .NET list does ----

TEST(SavedList, GrowsByDoublingFromFour) {
    SavedList<int> list;
    std::vector<std::pair<std::size_t, std::int32_t>> seen; // (count, capacity) after each Add
    for (int i = 0; i < 17; ++i) {
        list.Add(i);
        seen.emplace_back(list.Count(), list.Capacity());
    }
    // Entry i is the state after i + 1 adds. The first add makes room for 4, and the 5th, 9th and
    // 17th find the list full and double it to 8, 16 and 32. The version rises by one for each
    // add.
    EXPECT_EQ(seen[0].second, 4);
    EXPECT_EQ(seen[3].second, 4);
    EXPECT_EQ(seen[4].second, 8);
    EXPECT_EQ(seen[8].second, 16);
    EXPECT_EQ(seen[16].second, 32);
    EXPECT_EQ(list.Version(), 17);
}

TEST(SavedList, EveryChangeCountsAndCapacityStays) {
    SavedList<int> list;
    for (int i = 0; i < 5; ++i) list.Add(i);
    list.Set(0, std::nullopt);
    list.RemoveAt(1);
    // Five adds, one Set and one RemoveAt make 7, and Clear makes 8. Setting an entry to null
    // keeps its place, so only RemoveAt lowers the count from 5 to 4. The capacity of 8 dates from
    // the fifth add and survives Clear.
    EXPECT_EQ(list.Version(), 7);
    EXPECT_EQ(list.Count(), 4u);
    list.Clear();
    EXPECT_EQ(list.Version(), 8);
    EXPECT_EQ(list.Capacity(), 8);
    // Three entries do not fit a capacity of 2, so such a saved list is refused.
    EXPECT_FALSE(SavedList<int>::FromSaved({1, 2, 3}, 2, 0));
}

TEST(SavedList, AppendingLikeTheGameWritesTheGoldenFile) {
    // board_24 is 24 slots appended one by one to a new list: capacity 32, version 24.
    auto golden = ReadSaveRecord(ReadFile(kFixtures / "board_24.bin"));
    ASSERT_TRUE(golden) << golden.error();
    const auto& saved = std::get<MainSaveLoad>(*golden).SavedPlacementReferences;
    MainSaveLoad record;
    // The entries are added one at a time to a fresh list, so that capacity and version come from
    // Add and are not carried over from the file.
    for (const auto& entry : saved) record.SavedPlacementReferences.Add(entry);
    EXPECT_EQ(orbisk::nrbf::EncodeRecord<MainSaveLoadCodec>(record), ReadFile(kFixtures / "board_24.bin"));
}

// ---- JSON ----

TEST(SaveRecordJson, NumbersTakeTheShortestFormThatReadsBack) {
    // Infinity and NaN are written as strings because JSON has no such numbers. The NaN here has
    // its sign bit set and still gives plain NaN. Negative zero keeps its sign, while positive
    // zero is a bare 0.
    const std::pair<float, const char*> singles[] = {
        {1.5f, "1.5"},
        {0.1f, "0.1"},
        {3.4028235e38f, "3.4028235e+38"},
        {1e-45f, "1e-45"},
        {16777216.0f, "16777216"},
        {-0.0f, "-0.0"},
        {0.0f, "0"},
        {orbisk::nrbf::BitCast<float>(0x7F800000u), "\"Infinity\""},
        {orbisk::nrbf::BitCast<float>(0xFFC00000u), "\"NaN\""},
        // Powers of two, where the closest decimal of the shortest length misses and its
        // neighbour on the far side is the one that reads back.
        {0x1p-96f, "1.2621775e-29"},
        {0x1p90f, "1.2379401e+27"},
    };
    for (const auto& [value, text] : singles) EXPECT_EQ(SingleToJson(value), text);
    // The layout changes with size: 1e20 is written out in full and 1e21 takes an exponent, while
    // 1.5e-6 is written out and 1e-7 takes one. 5e-324 is the smallest positive double.
    const std::pair<double, const char*> doubles[] = {
        {0.1, "0.1"},
        {1e300, "1e+300"},
        {123456789.125, "123456789.125"},
        {1e21, "1e+21"},
        {1e20, "100000000000000000000"},
        {1e-7, "1e-7"},
        {1.5e-6, "0.0000015"},
        {5e-324, "5e-324"},
        {-2.5, "-2.5"},
        {0x1p-1017, "7.120236347223045e-307"},
    };
    for (const auto& [value, text] : doubles) EXPECT_EQ(DoubleToJson(value), text);
}

TEST(SaveRecordJson, SingleIsRoundedOnceFromItsDigits) {
    // Just above the midpoint between 1 and the next float: via a double it would land on
    // the midpoint and round down to 1; from the digits it rounds up.
    auto record = SaveRecordFromJsonText(
        R"({"record":"CrefFLOATSaveReference","Value":1.00000005960464477539062500000001,"ID":null})");
    ASSERT_TRUE(record) << record.error();
    // The digits exceed 1 + 2^-24 by 1e-32, far less than a double can hold near 1. The bits are
    // compared because the expected value is the very next float after 1, whose pattern is
    // 0x3F800000.
    EXPECT_EQ(
        orbisk::nrbf::BitCast<std::uint32_t>(std::get<Tavel::Cref::CrefFLOATSaveReference>(*record).Value),
        0x3F800001u);
}

TEST(SaveRecordJson, RefusesWhatIsNotARecord) {
    // Several cases sit just past a limit: 2147483648 is the Int32 maximum plus one,
    // 18446744073709551616 is 2^64, and 1e39 is above the largest Single. The form counts as well
    // as the value, so 1.0 is no Int32.
    const std::pair<const char*, const char*> cases[] = {
        {R"([1,2])", "record: expected a JSON object"},
        {R"({"record":"CrefINTSaveReference","Value":1)", "syntax error"},
        {R"({"record":"CrefCHARSaveReference","Value":1,"ID":null})",
         "record: expected the name of a save record"},
        {R"({"record":"CrefINTSaveReference","ID":null})", "Value: missing"},
        {R"({"record":"CrefINTSaveReference","Value":1,"ID":null,"Extra":0})",
         "Extra: not a member of this record"},
        {R"({"record":"CrefINTSaveReference","Value":1,"Value":2,"ID":null})", "duplicate key \"Value\""},
        {R"({"record":"CrefINTSaveReference","Value":"5","ID":null})",
         "Value: expected an Int32 integer, got \"5\""},
        {R"({"record":"CrefINTSaveReference","Value":2147483648,"ID":null})",
         "Value: expected an Int32 integer"},
        {R"({"record":"CrefINTSaveReference","Value":1.0,"ID":null})",
         "Value: expected an Int32 integer, got 1.0"},
        {R"({"record":"CrefULONGSaveReference","Value":-1,"ID":null})", "Value: expected a UInt64 integer"},
        {R"({"record":"CrefULONGSaveReference","Value":18446744073709551616,"ID":null})",
         "expected a UInt64 integer"},
        {R"({"record":"CrefFLOATSaveReference","Value":1e39,"ID":null})",
         "Value: expected a Single in range"},
        {R"({"record":"CrefDOUBLESaveReference","Value":"nan","ID":null})", "Value: expected a Double"},
        {R"({"record":"CrefSTRINGSaveReference","Value":7,"ID":null})", "Value: expected a string or null"},
        {R"({"record":"CrefBOOLSaveReference","Value":1,"ID":null})", "Value: expected true or false"},
        {R"({"record":"MainSaveLoad","SAVEVERSION":1,"capacity":1,"version":0,"SavedPlacementReferences":[null,null]})",
         "capacity: a list of 2 entries cannot have capacity 1"},
        {R"({"record":"MainSaveLoad","SAVEVERSION":1,"capacity":4,"version":0,"SavedPlacementReferences":null})",
         "capacity: expected null, as the list is null"},
        {R"({"record":"MainSaveLoad","SAVEVERSION":1,"capacity":4,"version":0,"SavedPlacementReferences":[{"isFull":true,"level":1,"isUnlocked":true}]})",
         "SavedPlacementReferences[0].ID: missing"},
        {R"({"record":"MainSaveLoad","SAVEVERSION":1,"capacity":4,"version":0,"SavedPlacementReferences":[7]})",
         "SavedPlacementReferences[0]: expected an entry object or null"},
    };
    for (const auto& [text, error] : cases) {
        auto record = SaveRecordFromJsonText(text);
        ASSERT_FALSE(record) << text;
        // The listed text only has to occur somewhere in the message, so a case can name just the
        // part that matters. Where a member is at fault, its path comes first, with the index for
        // list entries.
        EXPECT_NE(record.error().find(error), std::string::npos) << text << "\n  gave: " << record.error();
    }
    // The largest UInt64 must come through exactly. A double cannot hold it and would round it up
    // to 2^64.
    auto largest = SaveRecordFromJsonText(
        R"({"record":"CrefULONGSaveReference","Value":18446744073709551615,"ID":"x"})");
    ASSERT_TRUE(largest) << largest.error();
    EXPECT_EQ(std::get<Tavel::Cref::CrefULONGSaveReference>(*largest).Value, 18446744073709551615u);
}

} // namespace
