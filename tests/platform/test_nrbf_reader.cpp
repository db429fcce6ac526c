// The reader against streams made for the purpose: a small demo schema
// (points, a bag holding an array of points, linked nodes), written with our
// writer and then bent where a fault is wanted.

#include "platform/nrbf/NrbfReader.h"
#include "platform/nrbf/NrbfWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace orbisk::nrbf {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The stream carries this full name while the layouts say just "Demo"; the reader matches the two
// by simple name.
constexpr std::string_view kDemoLibrary = "Demo, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// Member order is also the order in the stream and in Object::values, so x is values[0] and label
// is values[1].
constexpr MemberLayout kPointMembers[] = {{"x", BinaryType::Primitive, PrimitiveType::Int32},
                                          {"label", BinaryType::String}};
constexpr ClassLayout kPoint{"Demo.Point", "Demo", kPointMembers};
constexpr ArrayLayout kPoints{"Demo.Point", "Demo"};
constexpr MemberLayout kBagMembers[] = {
    {"items", BinaryType::Class, PrimitiveType::None, "Demo.Point[]", "Demo"}};
constexpr ClassLayout kBag{"Demo.Bag", "Demo", kBagMembers};
// `next` comes before `value`, so a node written inside its parent is complete before the parent's
// own value arrives. The nesting tests depend on this order.
constexpr MemberLayout kNodeMembers[] = {
    {"next", BinaryType::Class, PrimitiveType::None, "Demo.Node", "Demo"},
    {"value", BinaryType::Primitive, PrimitiveType::Int32}};
constexpr ClassLayout kNode{"Demo.Node", "Demo", kNodeMembers};
constexpr MemberLayout kPairMembers[] = {{"a", BinaryType::String}, {"b", BinaryType::String}};
constexpr ClassLayout kPair{"Demo.Pair", "Demo", kPairMembers};

// A graph read with this schema points at the registered layouts themselves, as the comparison
// with &kPoint shows. They are namespace constants, so they outlive the temporary schemas and the
// graphs.
Schema DemoSchema() {
    Schema schema;
    schema.Add(kPoint).Add(kBag).Add(kNode).Add(kPair).Add(kPoints);
    return schema;
}

/// Header, library 2 and the root's class record (id 1); `body` writes the rest before MessageEnd.
Bytes Stream(const ClassLayout& root, const std::function<void(Writer&)>& body,
             std::string_view library = kDemoLibrary) {
    Writer out;
    // The order of calls fixes the ids: the root takes 1 and the library 2, so the first NewId
    // inside `body` returns 3. Tests that write 3 or 4 by hand, or borrow the root's metadata
    // through id 1, rely on this.
    const std::int32_t id = out.NewId();
    out.Header(id);
    out.Library(library);
    out.ClassWithMembersAndTypes(id, root);
    body(out);
    out.MessageEnd();
    return out.Take();
}

// A null label is written as a one-byte ObjectNull, which leaves it directly before the MessageEnd
// byte. One test overwrites it there.
Bytes PointStream(std::int32_t x, const char* label) {
    return Stream(kPoint, [&](Writer& out) {
        out.Int32(x);
        out.StringOrNull(label ? std::optional<std::string>(label) : std::nullopt);
    });
}

/// A bag whose array (id 3) has `length` items written by `items`, followed by the points they name.
Bytes BagStream(std::int32_t length, const std::function<void(Writer&)>& items,
                const std::vector<std::int32_t>& pointIds = {}) {
    return Stream(kBag, [&](Writer& out) {
        const std::int32_t array = out.NewId();
        // The bag's only member is a forward reference, since the array is a record of its own
        // that follows the bag.
        out.Reference(array);
        out.BinaryArray(array, length, kPoints);
        items(out);
        // The first point carries the full class metadata and the later ones borrow it through its
        // id, so pointIds[0] has to be written first. Each point gets its index as x and a null
        // label.
        for (std::size_t i = 0; i < pointIds.size(); ++i) {
            if (i == 0) {
                out.ClassWithMembersAndTypes(pointIds[0], kPoint);
            } else {
                out.ClassWithId(pointIds[i], pointIds[0]);
            }
            out.Int32(static_cast<std::int32_t>(i));
            out.Null();
        }
    });
}

/// `depth` nodes, each written inside its parent's `next` member.
Bytes NodeChain(int depth) {
    return Stream(kNode, [&](Writer& out) {
        // The root is the first node, so depth - 1 more are opened, each as the `next` of the one
        // before, and the null below ends the innermost.
        for (int i = 1; i < depth; ++i) out.ClassWithId(out.NewId(), 1);
        out.Null();
        // Values close the nodes from the inside out: with depth 3 the innermost node gets 0, the
        // middle one 1 and the root 2.
        for (int i = 0; i < depth; ++i) out.Int32(i);
    });
}

// Success becomes a fixed text, so a single string comparison covers both outcomes and an
// unexpected error shows up in the failure message.
std::string ReadError(const Bytes& bytes, const ReadLimits& limits = {}) {
    auto graph = ReadStream(bytes, DemoSchema(), limits);
    return graph ? std::string("(read fine)") : graph.error();
}

TEST(NrbfReader, ReadsMembersInLayoutOrder) {
    auto graph = ReadStream(PointStream(-7, "h\xC3\xA9"), DemoSchema());
    ASSERT_TRUE(graph) << graph.error();
    const Object* root = graph->Root();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->layout, &kPoint);
    EXPECT_EQ(*PrimitiveMember<std::int32_t>(*root, 0), -7);
    EXPECT_EQ(graph->StringOrNull(root->values[1]).value(), "h\xC3\xA9");
}

TEST(NrbfReader, NullRunsOfEveryKindFillArrayItems) {
    // The counts cover the format's three ways to write nulls: a single null, a run with a
    // one-byte count up to 255, and a run with a four-byte count from 256.
    for (std::int32_t nulls : {1, 2, 255, 256, 1000}) {
        SCOPED_TRACE(nulls);
        auto graph = ReadStream(BagStream(nulls + 1,
                                          [&](Writer& out) {
                                              // Item 0 names point 4 and the run fills the rest
                                              // exactly: 255 nulls go into an array of 256.
                                              // Checking the first and last items shows that the
                                              // run started and ended in the right place.
                                              out.Reference(4);
                                              out.Nulls(nulls);
                                          },
                                          {4}),
                                DemoSchema());
        ASSERT_TRUE(graph) << graph.error();
        const Object* items = graph->Find(3);
        ASSERT_NE(items, nullptr);
        ASSERT_EQ(items->values.size(), static_cast<std::size_t>(nulls) + 1);
        EXPECT_TRUE(std::holds_alternative<ObjectRef>(items->values[0]));
        EXPECT_TRUE(std::holds_alternative<std::monostate>(items->values.back()));
    }
}

TEST(NrbfReader, RefusesNullRunsThatDoNotFit) {
    EXPECT_NE(ReadError(BagStream(3, [](Writer& out) { out.Nulls(4); }))
                  .find("run of 4 nulls where 3 array items are left"),
              std::string::npos);
    Bytes zeroRun = BagStream(3, [](Writer& out) { out.Nulls(3); });
    // The final byte is MessageEnd (0B), so the byte before it is the run's count.
    zeroRun[zeroRun.size() - 2] = 0; // 0D 03 0B → 0D 00 0B
    EXPECT_NE(ReadError(zeroRun).find("run of 0 nulls"), std::string::npos);
}

TEST(NrbfReader, LimitsBoundRecordsNestingAndValues) {
    ReadLimits fewRecords;
    // The stream holds five records: header, library, point, label string and MessageEnd.
    fewRecords.maxRecords = 3;
    EXPECT_NE(ReadError(PointStream(1, "a"), fewRecords).find("more than 3 records"), std::string::npos);

    ReadLimits shallow;
    // The root counts as the first level, so four nodes just fit and a fifth is refused. The
    // 200-node chain below runs against the default limit of 32.
    shallow.maxDepth = 4;
    EXPECT_EQ(ReadError(NodeChain(4), shallow), "(read fine)");
    EXPECT_NE(ReadError(NodeChain(5), shallow).find("objects nest deeper than 4"), std::string::npos);
    EXPECT_EQ(ReadError(NodeChain(200)).find("objects nest deeper than 32") != std::string::npos, true);

    ReadLimits fewValues;
    // The limit itself is allowed: 1 member + 99 items = 100 is read, while 1 + 100 = 101 is
    // refused.
    fewValues.maxValues = 100;
    // The bag's one member and its array's items count together.
    EXPECT_EQ(ReadError(BagStream(99, [](Writer& out) { out.Nulls(99); }), fewValues), "(read fine)");
    EXPECT_NE(
        ReadError(BagStream(100, [](Writer& out) { out.Nulls(100); }), fewValues).find("goes over the limit"),
        std::string::npos);
}

TEST(NrbfReader, RefusesClassesAndMembersOutsideTheSchema) {
    // Each of these layouts departs from kPoint in one respect, so each case can fail only on the
    // check it is named for.
    constexpr MemberLayout kRenamed[] = {{"y", BinaryType::Primitive, PrimitiveType::Int32},
                                         {"label", BinaryType::String}};
    constexpr MemberLayout kWider[] = {{"x", BinaryType::Primitive, PrimitiveType::Int64},
                                       {"label", BinaryType::String}};
    constexpr MemberLayout kRetyped[] = {{"x", BinaryType::Primitive, PrimitiveType::Int32},
                                         {"label", BinaryType::Object}};
    constexpr MemberLayout kLonger[] = {{"x", BinaryType::Primitive, PrimitiveType::Int32},
                                        {"label", BinaryType::String},
                                        {"z", BinaryType::String}};
    constexpr ClassLayout kOther{"Demo.Other", "Demo", kPointMembers};
    struct Case {
        const char* name;
        ClassLayout layout;
        std::string_view library;
        const char* error;
    };
    const Case cases[] = {
        {"unknown class", kOther, kDemoLibrary, "class 'Demo.Other' is not a class this reader accepts"},
        {"renamed member",
         {"Demo.Point", "Demo", kRenamed},
         kDemoLibrary,
         "has member 'y' where 'x' is expected"},
        {"other primitive",
         {"Demo.Point", "Demo", kWider},
         kDemoLibrary,
         "has primitive type 0x09, expected 0x08"},
        {"other member type", {"Demo.Point", "Demo", kRetyped}, kDemoLibrary, "has type 0x02, expected 0x01"},
        {"extra member", {"Demo.Point", "Demo", kLonger}, kDemoLibrary, "has 3 members, expected 2"},
        {"foreign library",
         {"Demo.Point", "Other", kPointMembers},
         "Other, Version=1.0.0.0",
         "comes from library 'Other, Version=1.0.0.0', expected 'Demo'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same two values follow every layout, even those with an Int64 or a third member.
        // They need not fit, because the expected refusal concerns the class record, which comes
        // before them.
        const Bytes bytes = Stream(
            c.layout,
            [](Writer& out) {
                out.Int32(1);
                out.Null();
            },
            c.library);
        EXPECT_NE(ReadError(bytes).find(c.error), std::string::npos) << ReadError(bytes);
    }
    // Another version and key of the same library is the same library.
    const Bytes newer = Stream(
        kPoint,
        [](Writer& out) {
            out.Int32(1);
            out.Null();
        },
        "Demo, Version=9.9.9.9, Culture=neutral, PublicKeyToken=0123456789abcdef");
    EXPECT_EQ(ReadError(newer), "(read fine)");
}

TEST(NrbfReader, RefusesRecordKindsSavesNeverHold) {
    struct Case {
        const char* name;
        std::uint8_t record; // replaces the root's label (an ObjectNull)
        const char* error;
    };
    const Case cases[] = {
        {"null run outside an array", 0x0D, "record type 0x0D is not accepted in a string member"},
        {"primitive with its own type", 0x08, "record type 0x08 is not accepted in a string member"},
        {"array of objects", 0x10, "record type 0x10 is not accepted"},
        {"method call", 0x15, "record type 0x15 is not accepted"},
        {"a second header", 0x00, "record type 0x00 is not accepted"},
        {"unknown record", 0x7F, "record type 0x7F is not accepted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes = PointStream(1, nullptr);
        // The label's ObjectNull and the MessageEnd are one byte each, so size - 2 is the type
        // byte of the record read for the label. Nothing valid needs to follow it, as the type
        // alone must cause the refusal.
        bytes[bytes.size() - 2] = c.record;
        EXPECT_NE(ReadError(bytes).find(c.error), std::string::npos) << ReadError(bytes);
    }
}

TEST(NrbfReader, ObjectsWrittenInsideOthersKeepTheirOwnValues) {
    // Root (10) names node 3 (30), a record of its own, which holds node 4 (40) written inside it:
    // node 4's value arrives between the two members of node 3.
    auto graph = ReadStream(Stream(kNode,
                                   [](Writer& out) {
                                       out.Reference(3);
                                       out.Int32(10);
                                       out.ClassWithId(3, 1);
                                       out.ClassWithId(4, 1);
                                       // This null ends node 4's `next`, so 40 goes to node 4, and
                                       // only then does node 3, still waiting for its second
                                       // member, receive 30.
                                       out.Null();
                                       out.Int32(40);
                                       out.Int32(30);
                                   }),
                            DemoSchema());
    ASSERT_TRUE(graph) << graph.error();
    std::vector<std::int32_t> chain;
    // Follows `next` from the root; ClassOrNull gives a null pointer for the last node's empty
    // member, which ends the loop.
    for (const Object* node = graph->Root(); node != nullptr;) {
        ASSERT_EQ(node->values.size(), 2u);
        chain.push_back(PrimitiveMember<std::int32_t>(*node, 1).value());
        node = graph->ClassOrNull(node->values[0], kNode).value();
    }
    EXPECT_EQ(chain, (std::vector<std::int32_t>{10, 30, 40}));
}

TEST(NrbfReader, SharedStringIsOneObject) {
    auto graph = ReadStream(Stream(kPair,
                                   [](Writer& out) {
                                       // NewId returns 3 here, the id that the second member then
                                       // refers to.
                                       out.String(out.NewId(), "coins");
                                       out.Reference(3);
                                   }),
                            DemoSchema());
    ASSERT_TRUE(graph) << graph.error();
    const Object& root = *graph->Root();
    EXPECT_EQ(graph->StringOrNull(root.values[0]).value(), "coins");
    EXPECT_EQ(graph->StringOrNull(root.values[1]).value(), "coins");
}

TEST(NrbfReader, RefusesCyclesAndDanglingReferences) {
    // The root has id 1, so its `next` points at itself.
    const Bytes selfLoop = Stream(kNode, [](Writer& out) {
        out.Reference(1);
        out.Int32(0);
    });
    EXPECT_NE(ReadError(selfLoop).find("reference to object 1 makes a cycle"), std::string::npos);
    // The root's reference to 3 is harmless when read, as node 3 is not there yet. The loop closes
    // only with node 3's reference back to 1.
    const Bytes twoStep = Stream(kNode, [](Writer& out) {
        out.Reference(3);
        out.Int32(0);
        out.ClassWithId(3, 1);
        out.Reference(1);
        out.Int32(1);
    });
    EXPECT_NE(ReadError(twoStep).find("makes a cycle"), std::string::npos);
    // The way into the inner node is its own record, written inside the root, not a reference.
    const Bytes backFromInside = Stream(kNode, [](Writer& out) {
        out.ClassWithId(3, 1);
        out.Reference(1);
        out.Int32(1);
        out.Int32(0);
    });
    EXPECT_NE(ReadError(backFromInside).find("reference to object 1 makes a cycle"), std::string::npos)
        << ReadError(backFromInside);
    // A forward reference is legal, so id 42 can be called undefined only once the whole stream
    // has been read.
    const Bytes dangling = Stream(kNode, [](Writer& out) {
        out.Reference(42);
        out.Int32(0);
    });
    EXPECT_NE(ReadError(dangling).find("reference to object 42, which the stream never defines"),
              std::string::npos);
    // Two points naming one shared item is a tree with a shared leaf, not a cycle.
    EXPECT_EQ(ReadError(BagStream(2,
                                  [](Writer& out) {
                                      out.Reference(4);
                                      out.Reference(4);
                                  },
                                  {4})),
              "(read fine)");
}

TEST(NrbfReader, RefusesDuplicateIdsMissingMetadataAndBadText) {
    EXPECT_NE(ReadError(Stream(kPair,
                               [](Writer& out) {
                                   // The ids are given by hand because NewId would hand out a
                                   // different one for the second string.
                                   out.String(3, "a");
                                   out.String(3, "b");
                               }))
                  .find("object id 3 is defined twice"),
              std::string::npos);
    // Class record 4 borrows its metadata from id 9, which no record in the stream defines.
    EXPECT_NE(
        ReadError(BagStream(1, [](Writer& out) { out.ClassWithId(4, 9); })).find("metadata of object 9"),
        std::string::npos);
    EXPECT_NE(ReadError(PointStream(1, "\xC0\x80")).find("string is not valid UTF-8"), std::string::npos);
}

TEST(NrbfReader, AKeptReaderReadsStreamAfterStreamWithIdsNearOrFar) {
    // Ids past the stream's length, which only a forged file has, go the other way to the same end.
    constexpr std::int32_t kFar = 1'000'000;
    // Builds a root that names node `second`, whose own `next` names `back`, or is null when
    // `back` is 0. Passing 1 for `back` leads to the root again and makes a cycle.
    const auto chain = [](std::int32_t second, std::int32_t back) {
        return Stream(kNode, [=](Writer& out) {
            out.Reference(second);
            out.Int32(1);
            out.ClassWithId(second, 1);
            if (back) {
                out.Reference(back);
            } else {
                out.Null();
            }
            out.Int32(2);
        });
    };
    // One reader serves all six reads. In each round a refused stream comes first, then a good one
    // with the same ids, then a stream of another class, so anything kept from an earlier read
    // would show.
    Reader reader;
    const Schema schema = DemoSchema();
    for (const std::int32_t second : {4, kFar}) {
        SCOPED_TRACE(second);
        auto bad = reader.Read(chain(second, 1), schema);
        ASSERT_FALSE(bad);
        EXPECT_NE(bad.error().find("makes a cycle"), std::string::npos);
        auto good = reader.Read(chain(second, 0), schema);
        ASSERT_TRUE(good) << good.error();
        const Object* next = (*good)->Find(second);
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(*PrimitiveMember<std::int32_t>(*next, 1), 2);
        // The two objects are the root and node `second`.
        EXPECT_EQ((*good)->Objects().size(), 2u) << "nothing left from the stream before";
        auto point = reader.Read(PointStream(-7, "seven"), schema);
        ASSERT_TRUE(point) << point.error();
        // The point stream does not define this id, so finding it would mean that the previous
        // stream's index had survived.
        EXPECT_EQ((*point)->Find(second), nullptr);
        EXPECT_EQ((*point)->StringOrNull((*point)->Root()->values[1]).value(), "seven");
    }
}

TEST(NrbfReader, StopsAtMessageEnd) {
    Bytes bytes = PointStream(5, "a");
    const std::size_t end = bytes.size();
    // The extra bytes start with 06, a valid string record type, so a reader that went on past
    // MessageEnd would try to parse them.
    bytes.insert(bytes.end(), {0x06, 0xFF, 0x13, 0x37});
    EXPECT_EQ(ReadError(bytes), "(read fine)");
    // This drops the MessageEnd byte as well as the extra ones, so the data runs out at offset end
    // - 1, where the next record should begin.
    bytes.resize(end - 1);
    EXPECT_EQ(ReadError(bytes), "byte " + std::to_string(end - 1) +
                                    ": the stream ends between objects without a MessageEnd record");
}

TEST(NrbfReader, EveryCutOfAStreamIsRefused) {
    // The six items are 1 reference + 2 nulls + 1 reference + 2 nulls. With the two points after
    // them, the cuts fall inside references, null runs, full class metadata and a class record
    // that borrows it.
    const Bytes bytes = BagStream(6,
                                  [](Writer& out) {
                                      out.Reference(4);
                                      out.Nulls(2);
                                      out.Reference(5);
                                      out.Nulls(2);
                                  },
                                  {4, 5});
    // The whole stream must read first, or the refusals below would prove nothing about the cuts.
    // The longest cut lacks only MessageEnd.
    ASSERT_EQ(ReadError(bytes), "(read fine)");
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        const Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_NE(ReadError(cut), "(read fine)") << length;
    }
}

TEST(NrbfReader, RefusesStreamsThatAreNotSaves) {
    EXPECT_EQ(ReadError({}), "byte 0: the stream is empty");
    EXPECT_EQ(ReadError({'{', '"', 'a'}),
              "byte 0: not a save stream: it starts with 0x7B, not a stream header");
    Bytes version = PointStream(1, nullptr);
    // The header is the record type in byte 0, then little-endian 32-bit fields: root id at 1,
    // header id at 5, major version at 9 and minor version at 13. Byte 9 is therefore the low byte
    // of the major version.
    version[9] = 2;
    EXPECT_EQ(ReadError(version), "byte 9: stream format version 2.0 is not 1.0");
    Bytes root = PointStream(1, nullptr);
    // Only the low byte of the root id changes, from 1 to 5. The error points back at byte 1,
    // where the id stands, although it takes the whole stream to know that object 5 is absent.
    root[1] = 5;
    EXPECT_EQ(ReadError(root), "byte 1: the stream never defines its root object 5");
}

} // namespace
} // namespace orbisk::nrbf
