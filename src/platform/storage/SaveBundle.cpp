/*
 * Packs a list of save files into one line of text and unpacks it again. SaveCodeText has
 * EncodeSaveBundle build the binary container, then spells its bytes in base64 behind the prefix;
 * ReadSaveCode undoes the spelling and passes the bytes to DecodeSaveBundle. The decoder checks
 * size, magic, version and checksum before it walks the entries, and the first problem ends it
 * with a Refuse error, so a caller gets the whole list or none of it. No state is kept between
 * calls.
 */
#include "platform/storage/SaveBundle.h"

#include <algorithm>
#include <array>

namespace orbisk {
namespace {

// The container: magic, version, entry count, entries (name length, name, size, bytes), then the
// CRC-32 of everything before it. Integers are little-endian.
constexpr std::array<std::uint8_t, 4> kMagic{'O', 'S', 'A', 'V'};
constexpr std::uint8_t kVersion = 1;
// 4 + 1 + 2 = 7 bytes, so the smallest container, one without entries, is 11 bytes with its
// checksum.
constexpr std::size_t kHeaderBytes = kMagic.size() + 1 + 2;
constexpr std::size_t kChecksumBytes = 4;
// The bit-reversed form of the CRC-32 polynomial, which is why the table and the loop below shift
// right.
constexpr std::uint32_t kCrcPolynomial = 0xEDB88320u;
constexpr std::string_view kBase64Url = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
// Four characters carry three bytes.
constexpr std::size_t kMaxCodeChars = (kMaxBundleBytes + 2) / 3 * 4;
// Real values run from 0 to 63, so this one cannot be mistaken for a character's value.
constexpr std::uint8_t kNotBase64 = 0xff;

// Entry i is what eight single-bit steps make of the byte i. For i = 128 seven shifts bring the
// set bit down to 1 and the eighth step leaves the polynomial itself.
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit) c = (c & 1u) ? kCrcPolynomial ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}
constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

// Starting from all ones makes leading zero bytes count, which a start at 0 would miss. Empty
// input gives 0.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
    std::uint32_t crc = 0xffffffffu;
    for (const std::uint8_t b : bytes) crc = kCrcTable[(crc ^ b) & 0xffu] ^ (crc >> 8);
    return crc ^ 0xffffffffu;
}

// Lowest byte first: 0x0102 in two bytes goes out as 02 01. Higher bytes that do not fit are
// dropped silently, so the caller must keep the value in range.
void PutLittle(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Does no bounds check: the caller must know that at + count lies within the bytes, and count may
// be 4 at most.
std::uint32_t GetLittle(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t count) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < count; ++i) value |= static_cast<std::uint32_t>(bytes[at + i]) << (8 * i);
    return value;
}

bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
}

// The position in the alphabet is the value: 'A' is 0, '_' is 63. '=' is not in it, so a padded
// code is refused.
std::uint8_t Base64Value(char c) {
    const std::size_t at = kBase64Url.find(c);
    return at == std::string_view::npos ? kNotBase64 : static_cast<std::uint8_t>(at);
}

// `why` continues the sentence begun here, so callers pass a phrase such as "is cut short".
tl::unexpected<std::string> Refuse(std::string why) {
    return tl::unexpected("the save code " + std::move(why));
}

} // namespace

// Checks one step between slashes at a time. "/Cref/money.sav" passes with one folder; "/a/b/c"
// fails at its second inner slash, and "/a/" fails because its last step is empty.
bool IsPlainSaveName(std::string_view name) {
    if (name.size() < 2 || name.size() > kMaxBundleNameBytes || name.front() != '/') return false;
    int folders = 0;
    std::string_view rest = name.substr(1);
    while (true) {
        const std::size_t slash = rest.find('/');
        const std::string_view step = rest.substr(0, slash);
        if (step.empty() || step == "." || step == "..") return false;
        if (!std::all_of(step.begin(), step.end(), IsNameChar)) return false;
        if (slash == std::string_view::npos) return true;
        if (++folders > 1) return false;
        rest.remove_prefix(slash + 1);
    }
}

// Checks nothing itself: a name must fit its one length byte and the count its two. An entry
// "/a.sav" with 3 bytes of content takes 1 + 6 + 4 + 3 = 14 bytes.
std::vector<std::uint8_t> EncodeSaveBundle(std::span<const BundleEntry> entries) {
    std::vector<std::uint8_t> out(kMagic.begin(), kMagic.end());
    out.push_back(kVersion);
    PutLittle(out, static_cast<std::uint32_t>(entries.size()), 2);
    for (const BundleEntry& e : entries) {
        out.push_back(static_cast<std::uint8_t>(e.name.size()));
        out.insert(out.end(), e.name.begin(), e.name.end());
        PutLittle(out, static_cast<std::uint32_t>(e.bytes.size()), 4);
        out.insert(out.end(), e.bytes.begin(), e.bytes.end());
    }
    // The checksum is computed before PutLittle appends to `out`, so it covers everything but
    // itself.
    PutLittle(out, Crc32(out), 4);
    return out;
}

tl::expected<std::vector<BundleEntry>, std::string> DecodeSaveBundle(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > kMaxBundleBytes) return Refuse("is larger than any game's saves");
    // Makes the fixed header positions readable and keeps the subtraction for `body` from wrapping
    // below zero.
    if (bytes.size() < kHeaderBytes + kChecksumBytes) return Refuse("is cut short");
    if (!std::equal(kMagic.begin(), kMagic.end(), bytes.begin()))
        return Refuse("is not a save code of Orbisk");
    if (bytes[kMagic.size()] != kVersion) return Refuse("comes from another version of the game");
    // The checksum first: a cut or changed code says so, rather than whatever the damage looks like.
    const std::size_t body = bytes.size() - kChecksumBytes;
    if (GetLittle(bytes, body, 4) != Crc32(bytes.first(body)))
        return Refuse("was changed or cut short (its checksum does not match)");
    const std::size_t count = GetLittle(bytes, kMagic.size() + 1, 2);
    // Bounded before the reserve, so a wild count cannot ask for a large allocation.
    if (count > kMaxBundleEntries) return Refuse("holds more files than a game has");
    std::vector<BundleEntry> entries;
    entries.reserve(count);
    std::size_t at = kHeaderBytes;
    for (std::size_t i = 0; i < count; ++i) {
        if (at + 1 > body) return Refuse("is cut short");
        const std::size_t nameBytes = bytes[at++];
        // The 4 covers the size field too, which GetLittle reads below without a check of its own.
        if (at + nameBytes + 4 > body) return Refuse("is cut short");
        std::string name(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                         bytes.begin() + static_cast<std::ptrdiff_t>(at + nameBytes));
        at += nameBytes;
        if (!IsPlainSaveName(name)) return Refuse("names a file outside the game's saves");
        const std::size_t size = GetLittle(bytes, at, 4);
        at += 4;
        if (size > kMaxBundleEntryBytes) return Refuse("holds a file larger than any save ('" + name + "')");
        // Compared by subtraction, as `at` is known not to exceed `body` here.
        if (size > body - at) return Refuse("is cut short");
        for (const BundleEntry& e : entries)
            if (e.name == name) return Refuse("holds '" + name + "' twice");
        entries.push_back({std::move(name), std::vector<std::uint8_t>(
                                                bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                                bytes.begin() + static_cast<std::ptrdiff_t>(at + size))});
        at += size;
    }
    // Bytes between the last entry and the checksum are refused even when the checksum matches.
    if (at != body) return Refuse("holds more than its files");
    return entries;
}

std::string SaveCodeText(std::span<const BundleEntry> entries) {
    const std::vector<std::uint8_t> bytes = EncodeSaveBundle(entries);
    std::string text(kSaveCodePrefix);
    text.reserve(text.size() + (bytes.size() + 2) / 3 * 4);
    std::uint32_t bits = 0;
    int held = 0;
    for (const std::uint8_t b : bytes) {
        // At most 5 bits are held over from the last round, so 13 at most are in use; older bits
        // that shift out at the top were already written.
        bits = (bits << 8) | b;
        held += 8;
        while (held >= 6) {
            held -= 6;
            text += kBase64Url[(bits >> held) & 0x3fu];
        }
    }
    // Fills the last character with zero bits. A single byte 0xff gives '_' for its upper six
    // bits, then 11 and four zeros, 48, which is 'w'.
    if (held > 0) text += kBase64Url[(bits << (6 - held)) & 0x3fu];
    return text;
}

tl::expected<std::vector<BundleEntry>, std::string> ReadSaveCode(std::string_view text) {
    const auto space = [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    if (text.empty()) return Refuse("is empty");
    if (text.substr(0, kSaveCodePrefix.size()) != kSaveCodePrefix)
        return Refuse("is not a save code of Orbisk (it starts with " + std::string(kSaveCodePrefix) + ")");
    text.remove_prefix(kSaveCodePrefix.size());
    // Checked before the reserve below; 1,048,576 bytes make at most 1,398,104 characters.
    if (text.size() > kMaxCodeChars) return Refuse("is larger than any game's saves");
    // One leftover character carries too few bits for a byte: such a text was cut.
    if (text.size() % 4 == 1) return Refuse("is cut short");
    std::vector<std::uint8_t> bytes;
    // Two leftover characters give one more byte and three give two, hence the 2.
    bytes.reserve(text.size() / 4 * 3 + 2);
    std::uint32_t bits = 0;
    int held = 0;
    for (const char c : text) {
        const std::uint8_t v = Base64Value(c);
        // White space is trimmed only at the ends, so a line break inside the code ends up here.
        if (v == kNotBase64) return Refuse("holds a character that is not part of a save code");
        bits = (bits << 6) | v;
        held += 6;
        if (held >= 8) {
            held -= 8;
            bytes.push_back(static_cast<std::uint8_t>(bits >> held));
        }
    }
    // Up to 4 bits may still be held after a short last group; they make no byte and are dropped.
    return DecodeSaveBundle(bytes);
}

} // namespace orbisk
