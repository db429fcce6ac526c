/*
 * Converts each CrefRecord alternative to and from the members of its .NET class. One table of
 * class layouts, ordered like the variant, ties the two directions together: when writing, the
 * record's index names its class and WriteMembers emits its values; when reading, rootIndex picks
 * the function that decodes them. Members are matched by position, so the layout arrays, the
 * WriteValue overloads and the read functions must agree on order and type and have to change
 * together. The ID is handled once for all kinds, after the kind's own members.
 */
#include "cref/CrefSaveReference.h"

#include "platform/nrbf/RecordCodec.h"

#include <array>

namespace Tavel::Cref {
namespace {

using orbisk::nrbf::BinaryType;
using orbisk::nrbf::ClassLayout;
using orbisk::nrbf::MemberLayout;
using orbisk::nrbf::Object;
using orbisk::nrbf::ObjectGraph;
using orbisk::nrbf::PrimitiveType;

// For members stored as raw values. Strings have no PrimitiveType and are described by
// BinaryType::String alone, as kId is.
constexpr MemberLayout Primitive(std::string_view name, PrimitiveType type) {
    return {name, BinaryType::Primitive, type};
}

// Every record ends with the inherited ID, stored under its plain name.
constexpr MemberLayout kId{"ID", BinaryType::String};

constexpr std::array<MemberLayout, 2> kBoolMembers{Primitive("Value", PrimitiveType::Boolean), kId};
constexpr std::array<MemberLayout, 2> kDoubleMembers{Primitive("Value", PrimitiveType::Double), kId};
constexpr std::array<MemberLayout, 2> kFloatMembers{Primitive("Value", PrimitiveType::Single), kId};
constexpr std::array<MemberLayout, 2> kIntMembers{Primitive("Value", PrimitiveType::Int32), kId};
constexpr std::array<MemberLayout, 2> kLongMembers{Primitive("Value", PrimitiveType::Int64), kId};
constexpr std::array<MemberLayout, 2> kUlongMembers{Primitive("Value", PrimitiveType::UInt64), kId};
constexpr std::array<MemberLayout, 2> kStringMembers{MemberLayout{"Value", BinaryType::String}, kId};
// Positions 0 to 2 are the position, 3 to 6 the rotation, 7 to 9 the scale and 10 the ID.
// WriteValue and TransformRecord rely on these numbers.
constexpr std::array<MemberLayout, 11> kTransformMembers{Primitive("posX", PrimitiveType::Single),
                                                         Primitive("posY", PrimitiveType::Single),
                                                         Primitive("posZ", PrimitiveType::Single),
                                                         Primitive("rotX", PrimitiveType::Single),
                                                         Primitive("rotY", PrimitiveType::Single),
                                                         Primitive("rotZ", PrimitiveType::Single),
                                                         Primitive("rotW", PrimitiveType::Single),
                                                         Primitive("scaleX", PrimitiveType::Single),
                                                         Primitive("scaleY", PrimitiveType::Single),
                                                         Primitive("scaleZ", PrimitiveType::Single),
                                                         kId};

// In the order of CrefRecord's alternatives, so a record's index picks its layout.
constexpr std::array<ClassLayout, std::variant_size_v<CrefRecord>> kLayouts{{
    {"Tavel.Cref.CrefBOOLSaveReference", kSaveLibrarySimpleName, kBoolMembers},
    {"Tavel.Cref.CrefDOUBLESaveReference", kSaveLibrarySimpleName, kDoubleMembers},
    {"Tavel.Cref.CrefFLOATSaveReference", kSaveLibrarySimpleName, kFloatMembers},
    {"Tavel.Cref.CrefINTSaveReference", kSaveLibrarySimpleName, kIntMembers},
    {"Tavel.Cref.CrefLONGSaveReference", kSaveLibrarySimpleName, kLongMembers},
    {"Tavel.Cref.CrefULONGSaveReference", kSaveLibrarySimpleName, kUlongMembers},
    {"Tavel.Cref.CrefSTRINGSaveReference", kSaveLibrarySimpleName, kStringMembers},
    {"Tavel.Cref.CrefTransformSaveReference", kSaveLibrarySimpleName, kTransformMembers},
}};

// These 11 characters start every name in kLayouts. CrefRecordName cuts by length without
// comparing, so a class from another namespace would get a wrong short name.
constexpr std::string_view kNamespacePrefix = "Tavel.Cref.";

// One overload per record type, chosen at compile time by the visit in WriteMembers. Each must
// write exactly the type its layout declares for Value: the stream holds primitive members without
// a tag of their own, so a different width would shift everything read after it.
void WriteValue(orbisk::nrbf::Writer& out, const CrefBOOLSaveReference& r) { out.Boolean(r.Value); }
void WriteValue(orbisk::nrbf::Writer& out, const CrefDOUBLESaveReference& r) { out.Double(r.Value); }
void WriteValue(orbisk::nrbf::Writer& out, const CrefFLOATSaveReference& r) { out.Single(r.Value); }
void WriteValue(orbisk::nrbf::Writer& out, const CrefINTSaveReference& r) { out.Int32(r.Value); }
void WriteValue(orbisk::nrbf::Writer& out, const CrefLONGSaveReference& r) { out.Int64(r.Value); }
void WriteValue(orbisk::nrbf::Writer& out, const CrefULONGSaveReference& r) { out.UInt64(r.Value); }
// An absent text goes out as null, which keeps it apart from an empty one when it is read back.
void WriteValue(orbisk::nrbf::Writer& out, const CrefSTRINGSaveReference& r) { out.StringOrNull(r.Value); }
void WriteValue(orbisk::nrbf::Writer& out, const CrefTransformSaveReference& r) {
    // Same order as kTransformMembers. All ten are plain floats, so two swapped here would load
    // into the wrong fields without any error.
    for (float value :
         {r.posX, r.posY, r.posZ, r.rotX, r.rotY, r.rotZ, r.rotW, r.scaleX, r.scaleY, r.scaleZ}) {
        out.Single(value);
    }
}

/// A record whose Value is the primitive member 0.
template<typename Record, typename T>
tl::expected<CrefRecord, std::string> WithPrimitiveValue(const Object& root) {
    // T has to be the C++ type of the layout's Value member. The lambda names CrefRecord as its
    // return type so that map yields the variant and not the single record type; an error skips
    // the lambda and passes through unchanged.
    return orbisk::nrbf::PrimitiveMember<T>(root, 0).map([](T value) -> CrefRecord {
        Record record;
        record.Value = value;
        return record;
    });
}

// Member 0 is Value, looked up through the graph because strings are objects in the stream. A null
// is valid and leaves Value unset; only a failed lookup gives an error.
tl::expected<CrefRecord, std::string> StringRecord(const ObjectGraph& graph, const Object& root) {
    return graph.StringOrNull(root.values[0]).map([](std::optional<std::string_view> text) -> CrefRecord {
        CrefSTRINGSaveReference record;
        // The view does not own its characters, so the record takes a copy.
        if (text) record.Value = std::string(*text);
        return record;
    });
}

// Reads members 0 to 9 before building the record, so the first bad field ends the read with its
// error and no half-filled record gets out. Member 10, the ID, is left to ReadMembers.
tl::expected<CrefRecord, std::string> TransformRecord(const Object& root) {
    std::array<float, 10> fields{};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        auto field = orbisk::nrbf::PrimitiveMember<float>(root, i);
        if (!field) return tl::make_unexpected(field.error());
        fields[i] = *field;
    }
    CrefTransformSaveReference record;
    record.posX = fields[0];
    record.posY = fields[1];
    record.posZ = fields[2];
    record.rotX = fields[3];
    record.rotY = fields[4];
    record.rotZ = fields[5];
    record.rotW = fields[6];
    record.scaleX = fields[7];
    record.scaleY = fields[8];
    record.scaleZ = fields[9];
    return record;
}

/// The record of layout `index` with its own fields filled in; ID comes after.
tl::expected<CrefRecord, std::string> RecordWithoutId(const ObjectGraph& graph, const Object& root,
                                                      std::size_t index) {
    // The case numbers are the positions in CrefRecord and kLayouts. Index 3, for example, is
    // CrefINTSaveReference, read as a 32-bit integer. Reordering the variant means renumbering
    // these cases too.
    switch (index) {
    case 0:
        return WithPrimitiveValue<CrefBOOLSaveReference, bool>(root);
    case 1:
        return WithPrimitiveValue<CrefDOUBLESaveReference, double>(root);
    case 2:
        return WithPrimitiveValue<CrefFLOATSaveReference, float>(root);
    case 3:
        return WithPrimitiveValue<CrefINTSaveReference, std::int32_t>(root);
    case 4:
        return WithPrimitiveValue<CrefLONGSaveReference, std::int64_t>(root);
    case 5:
        return WithPrimitiveValue<CrefULONGSaveReference, std::uint64_t>(root);
    case 6:
        return StringRecord(graph, root);
    // Index 7, the transform. A new alternative needs its own case above, or it would be read here
    // as ten floats.
    default:
        return TransformRecord(root);
    }
}

} // namespace

std::string_view CrefRecordName(const CrefRecord& record) {
    // "Tavel.Cref.CrefINTSaveReference" loses its first 11 characters and becomes
    // "CrefINTSaveReference".
    return kLayouts[record.index()].name.substr(kNamespacePrefix.size());
}

std::span<const ClassLayout> CrefRecordCodec::Roots() { return kLayouts; }

// The visit reaches the concrete record, so overload resolution picks the matching WriteValue. The
// ID follows for every kind because each layout ends with kId; an unset ID is written as null.
void CrefRecordCodec::WriteMembers(orbisk::nrbf::Writer& out, const CrefRecord& record) {
    std::visit(
        [&out](const auto& r) {
            WriteValue(out, r);
            out.StringOrNull(r.ID);
        },
        record);
}

tl::expected<CrefRecord, std::string>
CrefRecordCodec::ReadMembers(const ObjectGraph& graph, const Object& root, std::size_t rootIndex) {
    auto record = RecordWithoutId(graph, root, rootIndex);
    if (!record) return record;
    // The last value is the ID whatever the kind: position 1 for the single-value records, 10 for
    // the transform.
    auto id = graph.StringOrNull(root.values.back());
    if (!id) return tl::make_unexpected(std::move(id.error()));
    // Sets the ID in place through the base that all alternatives share. A null ID is accepted and
    // leaves the field unset.
    std::visit([&id](auto& r) { r.ID = *id ? std::optional<std::string>(**id) : std::nullopt; }, *record);
    return record;
}

// Stops the build here if the codec no longer fits what the record file templates expect.
static_assert(orbisk::nrbf::RecordCodec<CrefRecordCodec>);

} // namespace Tavel::Cref
