/*
 * Converts save records to one line of JSON and back. On the way out, SaveRecordToJsonText visits
 * the record variant, and the PutMembers overload for its type appends each member to a JsonLine.
 * On the way in, DigitKeepingParser builds a DOM that keeps the digits of fractional numbers,
 * SaveRecordFromJson picks an empty record by the "record" key, and Fill reads the members through
 * a Fields object. NoOthers runs last, because it refuses whatever key was not asked for before.
 * Writer and reader must therefore agree on every key: a missing one and an unknown one are both
 * errors, returned as text that usually starts with the member's path.
 */
#include "SaveRecordJson.h"

#include "platform/format/DecimalDigits.h"
#include "platform/nrbf/BitCast.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <type_traits>
#include <vector>

namespace {

using nlohmann::json;

// The .NET writer's NaN: what "NaN" in the JSON turns into.
constexpr std::uint64_t kDoubleNaNBits = 0xFFF8000000000000u;
constexpr std::uint32_t kSingleNaNBits = 0xFFC00000u;
// Marks a binary JSON value that holds the digits of a number (see ParseSaveRecordJson).
constexpr std::uint8_t kNumberTextSubtype = 0x4E;
// Deeper JSON than this is no save record.
constexpr std::size_t kMaxJsonDepth = 16;

// ---- Numbers out ----

/// Lays shortest digits out as ECMAScript's Number.prototype.toString does: with k digits
/// and the decimal point after n of them, fixed up to 21 integer digits and down to 6 zeros
/// after the point, otherwise "d.ddde+x".
std::string Layout(const orbisk::DecimalDigits& value) {
    const std::string s(value.View());
    // The value is 0.DIGITS times ten to the n. With the digits 123, n = 5 gives 12300, n = 1
    // gives 1.23, n = -2 gives 0.00123 and n = 22 gives 1.23e+21.
    const int k = value.count;
    const int n = value.scale;
    if (k <= n && n <= 21) return s + std::string(static_cast<std::size_t>(n - k), '0');
    // The test above has already taken k <= n, so at least one digit is left to follow the point.
    if (0 < n && n <= 21)
        return s.substr(0, static_cast<std::size_t>(n)) + "." + s.substr(static_cast<std::size_t>(n));
    // The smallest scale still written out is n = -5: 123 becomes 0.00000123, while n = -6 falls
    // through to 1.23e-7.
    if (-6 < n && n <= 0) return "0." + std::string(static_cast<std::size_t>(-n), '0') + s;
    // The exponent counts from a point after the first digit, not before it, hence one less than
    // n.
    const int exponent = n - 1;
    std::string text = s.substr(0, 1);
    // A single digit gets no point: 1e+21, not 1.e+21.
    if (k > 1) text += "." + s.substr(1);
    return text + (exponent < 0 ? "e-" : "e+") + std::to_string(std::abs(exponent));
}

// JSON has no literal for NaN or the infinities, so these go out as the three strings ReadReal
// accepts; the payload of a NaN is not written. Negative zero needs its fraction: the parser reads
// a bare -0 as the integer 0 and the sign would be lost, whereas -0.0 reaches ReadReal as digits
// and keeps it.
template<typename F>
std::string RealToJson(F value) {
    if (std::isnan(value)) return "\"NaN\"";
    if (std::isinf(value)) return value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    // -0.0 keeps its sign in the JSON; ECMAScript would print "0".
    if (value == 0) return std::signbit(value) ? "-0.0" : "0";
    orbisk::DecimalDigits shortest;
    // Zero, NaN and infinities have returned by now, so this gets a positive finite value.
    // std::fabs keeps a float a float, so a Single is not widened before the call.
    orbisk::ShortestDigits(std::fabs(value), shortest);
    const std::string digits = Layout(shortest);
    return value < 0 ? "-" + digits : digits;
}

// ---- Records out ----

std::string Quoted(std::string_view text) {
    // Indent -1 keeps the output on one line, and false leaves non-ASCII characters unescaped. The
    // replace handler puts U+FFFD in place of invalid UTF-8; the default handler would throw.
    return json(std::string(text)).dump(-1, ' ', false, json::error_handler_t::replace);
}

// Null and the empty string stay distinct: null without quotes against a quoted empty string.
// Text() on the reading side makes the same distinction.
std::string OptionalText(const std::optional<std::string>& text) { return text ? Quoted(*text) : "null"; }

// Builds one JSON object as text, with members in the order of the Field calls. The constructor
// writes the opening brace and the "record" member, which is why Field can put a comma before
// every member it adds.
class JsonLine {
public:
    explicit JsonLine(std::string_view record) : text_("{\"record\":" + Quoted(record)) {}
    // The key is quoted here but the value is taken as finished JSON text, so strings must have
    // gone through Quoted or OptionalText first.
    JsonLine& Field(std::string_view key, const std::string& value) {
        text_ += "," + Quoted(key) + ":" + value;
        return *this;
    }
    // Returns the closed object as a new string; text_ itself stays open.
    std::string Close() { return text_ + "}"; }

private:
    std::string text_;
};

std::string Bool(bool value) { return value ? "true" : "false"; }

void PutValue(JsonLine& line, const Tavel::Cref::CrefBOOLSaveReference& r) {
    line.Field("Value", Bool(r.Value));
}
void PutValue(JsonLine& line, const Tavel::Cref::CrefDOUBLESaveReference& r) {
    line.Field("Value", RealToJson(r.Value));
}
void PutValue(JsonLine& line, const Tavel::Cref::CrefFLOATSaveReference& r) {
    line.Field("Value", RealToJson(r.Value));
}
void PutValue(JsonLine& line, const Tavel::Cref::CrefINTSaveReference& r) {
    line.Field("Value", std::to_string(r.Value));
}
void PutValue(JsonLine& line, const Tavel::Cref::CrefLONGSaveReference& r) {
    line.Field("Value", std::to_string(r.Value));
}
// The full UInt64 range is written as plain digits. Values above the Int64 maximum are why
// ReadInteger tests for unsigned numbers first.
void PutValue(JsonLine& line, const Tavel::Cref::CrefULONGSaveReference& r) {
    line.Field("Value", std::to_string(r.Value));
}
void PutValue(JsonLine& line, const Tavel::Cref::CrefSTRINGSaveReference& r) {
    line.Field("Value", OptionalText(r.Value));
}
void PutValue(JsonLine& line, const Tavel::Cref::CrefTransformSaveReference& r) {
    line.Field("posX", RealToJson(r.posX))
        .Field("posY", RealToJson(r.posY))
        .Field("posZ", RealToJson(r.posZ));
    line.Field("rotX", RealToJson(r.rotX))
        .Field("rotY", RealToJson(r.rotY))
        .Field("rotZ", RealToJson(r.rotZ));
    line.Field("rotW", RealToJson(r.rotW));
    line.Field("scaleX", RealToJson(r.scaleX))
        .Field("scaleY", RealToJson(r.scaleY))
        .Field("scaleZ", RealToJson(r.scaleZ));
}

// The keys are fixed ASCII and the values are booleans or integers, so nothing here needs
// escaping. A null entry in the list is written as null and keeps its position.
std::string EntryToJson(const std::optional<MainSaveLoad::PlacementReferences>& entry) {
    if (!entry) return "null";
    return "{\"isFull\":" + Bool(entry->isFull) + ",\"level\":" + std::to_string(entry->level) +
           ",\"isUnlocked\":" + Bool(entry->isUnlocked) + ",\"ID\":" + std::to_string(entry->ID) + "}";
}

void PutMembers(JsonLine& line, const MainSaveLoad& r) {
    const auto& list = r.SavedPlacementReferences;
    line.Field("SAVEVERSION", std::to_string(r.SAVEVERSION));
    // A null list is not an empty one: the empty list writes [] with its capacity and version, the
    // null list writes null for all three keys. Fill insists on the same pattern.
    if (list.IsNull()) {
        line.Field("capacity", "null").Field("version", "null").Field("SavedPlacementReferences", "null");
        return;
    }
    std::string entries = "[";
    // The text has length 1 while it holds only the bracket, so the first entry gets no comma and
    // each later one does.
    for (const auto& entry : list) entries += (entries.size() > 1 ? "," : "") + EntryToJson(entry);
    line.Field("capacity", std::to_string(list.Capacity()))
        .Field("version", std::to_string(list.Version()))
        .Field("SavedPlacementReferences", entries + "]");
}

// This record has no members to write, so its line holds just the "record" key.
void PutMembers(JsonLine&, const SaveLoadSystem&) {}

void PutMembers(JsonLine& line, const LastingProgress& r) {
    line.Field("levelsCompleted", std::to_string(r.levelsCompleted))
        .Field("stars", std::to_string(r.stars))
        .Field("lastLineStars", std::to_string(r.lastLineStars))
        .Field("lastMoneyStars", std::to_string(r.lastMoneyStars));
    line.Field("totalEarned", RealToJson(r.totalEarned)).Field("bestLine", RealToJson(r.bestLine));
    line.Field("merges", std::to_string(r.merges)).Field("secondsPlayed", RealToJson(r.secondsPlayed));
}

void PutMembers(JsonLine& line, const MoneyCommit& r) {
    line.Field("pending", Bool(r.pending))
        .Field("moneyId", OptionalText(r.moneyId))
        .Field("money", RealToJson(r.money))
        .Field("moneyRealId", OptionalText(r.moneyRealId));
    line.Field("earningsId", OptionalText(r.earningsId)).Field("earnings", RealToJson(r.earnings));
    line.Field("rankId", OptionalText(r.rankId)).Field("rank", std::to_string(r.rank));
    line.Field("lastSeenId", OptionalText(r.lastSeenId)).Field("lastSeen", std::to_string(r.lastSeen));
    line.Field("slot", std::to_string(r.slot))
        .Field("pieceSlot", std::to_string(r.pieceSlot))
        .Field("pieceLevel", std::to_string(r.pieceLevel));
}

// Serves each record type without an overload of its own above, since a non-template overload wins
// when both match. Such a type needs a PutValue overload and an optional text ID; without them it
// does not compile.
template<typename Cref>
void PutMembers(JsonLine& line, const Cref& r) {
    PutValue(line, r);
    line.Field("ID", OptionalText(r.ID));
}

// ---- JSON in ----

/// Builds a DOM like json::parse, except that a number with a fraction or an exponent
/// is kept as its digits (a binary value with kNumberTextSubtype): going through a
/// double first would round a Single twice. Refuses duplicate keys and deep nesting.
class DigitKeepingParser final : public json::json_sax_t {
public:
    bool null() override { return Put(json(nullptr)); }
    bool boolean(bool value) override { return Put(json(value)); }
    bool number_integer(number_integer_t value) override { return Put(json(value)); }
    bool number_unsigned(number_unsigned_t value) override { return Put(json(value)); }
    // The double that the library has already computed is dropped in favour of the source text.
    // Whole numbers too large for 64 bits arrive here too, such as 100000000000000000000, which is
    // how RealToJson writes 1e20.
    bool number_float(number_float_t, const string_t& text) override {
        return Put(
            json::binary(json::binary_t::container_type(text.begin(), text.end()), kNumberTextSubtype));
    }
    bool string(string_t& value) override { return Put(json(std::move(value))); }
    // JSON text has no binary values, so parsing text does not call this; the SAX interface
    // requires the override.
    bool binary(binary_t& value) override { return Put(json::binary(std::move(value))); }
    bool start_object(std::size_t) override { return Open(json::object()); }
    bool key(string_t& key) override {
        json& object = *open_.back();
        // json::parse would quietly let the later value win. The key is cut to 40 bytes for the
        // message, and Quoted copes if that splits a UTF-8 character.
        if (object.contains(key)) return Fail("duplicate key " + Quoted(key.substr(0, 40)));
        // Creates the member as null and remembers where it is. The next value or container event
        // fills it before another key can change slot_.
        slot_ = &object[key];
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(json::array()); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override {
        // Drop the "[json.exception.parse_error.101] " tag; the rest says where and what.
        std::string_view message = error.what();
        // Looks for the end of the tag rather than a fixed length; a message without one is kept
        // whole.
        if (const auto tag = message.find("] "); tag != std::string_view::npos)
            message.remove_prefix(tag + 2);
        return Fail(std::string(message));
    }

    // Not const, so that ParseSaveRecordJson can move the finished DOM out instead of copying it.
    json& Root() { return root_; }
    const std::string& Error() const { return error_; }

private:
    // Puts a value where the parse stands and returns its address: at the root when no container
    // is open, at the end of an open array, or in the slot that key() prepared in an open object.
    json* Place(json value) {
        if (open_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        json& container = *open_.back();
        if (container.is_array()) {
            container.push_back(std::move(value));
            return &container.back();
        }
        *slot_ = std::move(value);
        return slot_;
    }
    bool Put(json value) {
        Place(std::move(value));
        return true;
    }
    bool Open(json container) {
        // open_ holds the containers not yet closed, so 16 may be nested and the 17th is refused
        // before it is placed. Returning false makes sax_parse stop.
        if (open_.size() >= kMaxJsonDepth)
            return Fail("JSON nests deeper than " + std::to_string(kMaxJsonDepth));
        // The stored address stays valid because the parent gets no further elements until this
        // container is closed; a push_back into a parent array could otherwise move it.
        open_.push_back(Place(std::move(container)));
        return true;
    }
    bool Close() {
        open_.pop_back();
        return true;
    }
    bool Fail(std::string message) {
        // Keeps the first message, and the false result ends the parse.
        if (error_.empty()) error_ = std::move(message);
        return false;
    }

    json root_;
    // The path from the root to the innermost open container, as pointers into root_. The root
    // must not be moved while parsing is under way.
    std::vector<json*> open_;
    // Where the value after the latest key goes; used only while the innermost container is an
    // object.
    json* slot_ = nullptr;
    std::string error_;
};

/// A JSON key as it may appear in a one-line error message.
std::string Printable(std::string_view key) {
    // Cuts the key to 40 bytes; the loop then turns control characters such as a line break into
    // question marks, so the message stays on one line.
    std::string out(key.substr(0, 40));
    for (char& c : out) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    }
    return out;
}

/// A value shown in an error message, cut short.
std::string Shown(const json& value) {
    // The digits of a number are shown as they were written; dump would print the binary value as
    // an object with a byte array.
    if (value.is_binary()) return std::string(value.get_binary().begin(), value.get_binary().end());
    std::string text = value.dump(-1, ' ', false, json::error_handler_t::replace);
    if (text.size() > 40) text = text.substr(0, 40) + "...";
    return text;
}

// Builds messages such as "slot: expected an Int32 integer, got 1.5". The result converts to
// tl::expected of any value type, so each reader can return it directly.
tl::unexpected<std::string> Expected(const std::string& path, std::string_view what, const json& got) {
    return tl::make_unexpected(path + ": expected " + std::string(what) + ", got " + Shown(got));
}

// The subtype tells digits kept by DigitKeepingParser from other binary values, which a DOM from
// another source might hold.
bool IsNumberText(const json& value) {
    return value.is_binary() && value.get_binary().has_subtype() &&
           value.get_binary().subtype() == kNumberTextSubtype;
}

// Accepts integer tokens within the range of Int. 1.0 and 1e3 are refused although their values
// are whole, because the parser keeps them as digits. Wrong kinds and values out of range fall
// through to the same error.
template<typename Int>
tl::expected<Int, std::string> ReadInteger(const json& value, const std::string& path,
                                           std::string_view what) {
    // This test must come first, since is_number_integer is also true for unsigned values. Read as
    // Int64, 18446744073709551615 would turn into -1.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number <= static_cast<std::uint64_t>(std::numeric_limits<Int>::max()))
            return static_cast<Int>(number);
    } else if (value.is_number_integer()) {
        // From the parser only numbers with a minus sign get here, but a DOM built in code can
        // hold non-negative signed integers as well, so both limits are checked.
        const auto number = value.get<std::int64_t>();
        if constexpr (std::is_signed_v<Int>) {
            if (number >= std::numeric_limits<Int>::min() && number <= std::numeric_limits<Int>::max()) {
                return static_cast<Int>(number);
            }
        } else if (number >= 0) {
            return static_cast<Int>(number);
        }
    }
    return Expected(path, what, value);
}

// Takes a number in any form the DOM can hold, or one of the three strings RealToJson writes. The
// strings must match exactly: "nan" or a quoted "1.5" is an error.
template<typename F>
tl::expected<F, std::string> ReadReal(const json& value, const std::string& path, std::string_view what) {
    constexpr bool kSingle = std::is_same_v<F, float>;
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        if (text == "NaN") {
            if constexpr (kSingle)
                return orbisk::nrbf::BitCast<float>(kSingleNaNBits);
            else
                return orbisk::nrbf::BitCast<double>(kDoubleNaNBits);
        }
        if (text == "Infinity") return std::numeric_limits<F>::infinity();
        if (text == "-Infinity") return -std::numeric_limits<F>::infinity();
        return Expected(path, what, value);
    }
    // Each branch converts once, straight to F. For a Single, 1e39 becomes infinity in strtof and
    // the range test below refuses it; as a Double the same text is accepted.
    F number = 0;
    // RealToJson writes whole values up to 21 digits without a point, so a real member often
    // arrives as an integer.
    if (value.is_number_unsigned()) {
        number = static_cast<F>(value.get<std::uint64_t>());
    } else if (value.is_number_integer()) {
        number = static_cast<F>(value.get<std::int64_t>());
    } else if (IsNumberText(value)) {
        // strtof and strtod need a terminating zero, which the byte container does not have.
        const std::string text(value.get_binary().begin(), value.get_binary().end());
        if constexpr (kSingle)
            number = std::strtof(text.c_str(), nullptr);
        else
            number = std::strtod(text.c_str(), nullptr);
    } else if (value.is_number_float()) {
        // DigitKeepingParser does not produce this kind, but SaveRecordFromJson takes any DOM,
        // including one from json::parse.
        number = static_cast<F>(value.get<double>());
    } else {
        return Expected(path, what, value);
    }
    // Beyond the largest finite value the JSON must say "Infinity" itself.
    if (std::isinf(number)) return Expected(path, std::string(what) + " in range", value);
    return number;
}

/// The members of one JSON object, read by name; keys never asked for are refused at the end.
class Fields {
public:
    // Keeps a reference to the object, not a copy, so the JSON must outlive this reader and the
    // pointers Get returns.
    Fields(const json& object, std::string path) : object_(object), path_(std::move(path)) {}

    // The top-level object has an empty path and gives just "level"; an entry in the list gives
    // "SavedPlacementReferences[2].level".
    std::string PathOf(std::string_view key) const {
        return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
    }

    tl::expected<const json*, std::string> Get(std::string_view key) {
        // Recorded before the lookup: asking for a key is what makes it known to NoOthers.
        asked_.emplace_back(key);
        const auto found = object_.find(std::string(key));
        if (found == object_.end()) return tl::make_unexpected(PathOf(key) + ": missing");
        return &*found;
    }

    tl::expected<bool, std::string> Bool(std::string_view key) {
        // and_then runs the lambda only if the key was found and otherwise passes the "missing"
        // error on. It runs before this function returns, so capturing by reference is fine.
        return Get(key).and_then([&](const json* v) -> tl::expected<bool, std::string> {
            if (!v->is_boolean()) return Expected(PathOf(key), "true or false", *v);
            return v->get<bool>();
        });
    }
    template<typename Int>
    tl::expected<Int, std::string> Integer(std::string_view key, std::string_view what) {
        return Get(key).and_then([&](const json* v) { return ReadInteger<Int>(*v, PathOf(key), what); });
    }
    template<typename F>
    tl::expected<F, std::string> Real(std::string_view key, std::string_view what) {
        return Get(key).and_then([&](const json* v) { return ReadReal<F>(*v, PathOf(key), what); });
    }
    // Null gives an empty optional, but the key itself must be there: leaving it out is an error,
    // not another way to write null.
    tl::expected<std::optional<std::string>, std::string> Text(std::string_view key) {
        return Get(key).and_then([&](const json* v) -> tl::expected<std::optional<std::string>, std::string> {
            if (v->is_null()) return std::optional<std::string>{};
            if (!v->is_string()) return Expected(PathOf(key), "a string or null", *v);
            return std::optional<std::string>{v->get<std::string>()};
        });
    }

    // Call this after every member has been read; a key that is asked for later would be reported
    // as unknown.
    tl::expected<void, std::string> NoOthers() const {
        for (const auto& item : object_.items()) {
            bool known = false;
            for (const std::string& key : asked_) known = known || key == item.key();
            if (!known)
                return tl::make_unexpected(PathOf(Printable(item.key())) + ": not a member of this record");
        }
        return {};
    }

private:
    const json& object_;
    std::string path_;
    std::vector<std::string> asked_;
};

using Status = tl::expected<void, std::string>;

// Stores the value, or passes the error on and leaves the target alone. T is deduced from both
// arguments, so a reader whose type differs from the member's does not compile.
template<typename T>
Status Assign(T& target, tl::expected<T, std::string> value) {
    if (!value) return tl::make_unexpected(std::move(value.error()));
    target = std::move(*value);
    return {};
}

Status Fill(Fields& f, Tavel::Cref::CrefBOOLSaveReference& r) { return Assign(r.Value, f.Bool("Value")); }
Status Fill(Fields& f, Tavel::Cref::CrefDOUBLESaveReference& r) {
    return Assign(r.Value, f.Real<double>("Value", "a Double"));
}
Status Fill(Fields& f, Tavel::Cref::CrefFLOATSaveReference& r) {
    return Assign(r.Value, f.Real<float>("Value", "a Single"));
}
Status Fill(Fields& f, Tavel::Cref::CrefINTSaveReference& r) {
    return Assign(r.Value, f.Integer<std::int32_t>("Value", "an Int32 integer"));
}
Status Fill(Fields& f, Tavel::Cref::CrefLONGSaveReference& r) {
    return Assign(r.Value, f.Integer<std::int64_t>("Value", "an Int64 integer"));
}
Status Fill(Fields& f, Tavel::Cref::CrefULONGSaveReference& r) {
    return Assign(r.Value, f.Integer<std::uint64_t>("Value", "a UInt64 integer"));
}
Status Fill(Fields& f, Tavel::Cref::CrefSTRINGSaveReference& r) { return Assign(r.Value, f.Text("Value")); }
Status Fill(Fields& f, Tavel::Cref::CrefTransformSaveReference& r) {
    // Pairs each key with the member it fills; a key must match the one PutValue writes. The first
    // member that fails ends the loop, and the members before it keep their new values.
    const std::pair<std::string_view, float*> members[] = {
        {"posX", &r.posX},     {"posY", &r.posY},     {"posZ", &r.posZ}, {"rotX", &r.rotX},
        {"rotY", &r.rotY},     {"rotZ", &r.rotZ},     {"rotW", &r.rotW}, {"scaleX", &r.scaleX},
        {"scaleY", &r.scaleY}, {"scaleZ", &r.scaleZ},
    };
    for (const auto& [key, target] : members) {
        if (auto status = Assign(*target, f.Real<float>(key, "a Single")); !status) return status;
    }
    return {};
}

// The outer expected carries an error, the inner optional a null entry. The four members are read
// before NoOthers, and a failure in any of them fails the whole list.
tl::expected<std::optional<MainSaveLoad::PlacementReferences>, std::string>
ReadEntry(const json& value, const std::string& path) {
    if (value.is_null()) return std::optional<MainSaveLoad::PlacementReferences>{};
    if (!value.is_object()) return Expected(path, "an entry object or null", value);
    Fields f(value, path);
    auto isFull = f.Bool("isFull");
    if (!isFull) return tl::make_unexpected(isFull.error());
    auto level = f.Integer<std::int32_t>("level", "an Int32 integer");
    if (!level) return tl::make_unexpected(level.error());
    auto isUnlocked = f.Bool("isUnlocked");
    if (!isUnlocked) return tl::make_unexpected(isUnlocked.error());
    auto id = f.Integer<std::int32_t>("ID", "an Int32 integer");
    if (!id) return tl::make_unexpected(id.error());
    if (auto others = f.NoOthers(); !others) return tl::make_unexpected(others.error());
    return std::optional<MainSaveLoad::PlacementReferences>{std::in_place, *isFull, *level, *isUnlocked, *id};
}

Status Fill(Fields& f, MainSaveLoad& r) {
    if (auto status = Assign(r.SAVEVERSION, f.Integer<std::int32_t>("SAVEVERSION", "an Int32 integer"));
        !status) {
        return status;
    }
    // All three are looked up before any is judged, as the list decides what the other two may be.
    // If several are missing, the first in this order is reported.
    auto capacity = f.Get("capacity");
    auto version = f.Get("version");
    auto list = f.Get("SavedPlacementReferences");
    if (!capacity || !version || !list) {
        return tl::make_unexpected(!capacity ? capacity.error() : !version ? version.error() : list.error());
    }
    if ((*list)->is_null()) {
        // A number beside a null list is refused rather than dropped, so nothing in the input is
        // silently lost.
        if (!(*capacity)->is_null()) return Expected("capacity", "null, as the list is null", **capacity);
        if (!(*version)->is_null()) return Expected("version", "null, as the list is null", **version);
        r.SavedPlacementReferences = SavedList<MainSaveLoad::PlacementReferences>::Null();
        return {};
    }
    if (!(*list)->is_array()) return Expected("SavedPlacementReferences", "an array or null", **list);
    auto slots = ReadInteger<std::int32_t>(**capacity, "capacity", "an Int32 integer");
    if (!slots) return tl::make_unexpected(slots.error());
    auto changes = ReadInteger<std::int32_t>(**version, "version", "an Int32 integer");
    if (!changes) return tl::make_unexpected(changes.error());
    std::vector<std::optional<MainSaveLoad::PlacementReferences>> entries;
    entries.reserve((*list)->size());
    for (std::size_t i = 0; i < (*list)->size(); ++i) {
        auto entry = ReadEntry((**list)[i], "SavedPlacementReferences[" + std::to_string(i) + "]");
        if (!entry) return tl::make_unexpected(entry.error());
        entries.push_back(std::move(*entry));
    }
    // FromSaved may refuse what it is given; its message is then reported under "capacity".
    auto saved =
        SavedList<MainSaveLoad::PlacementReferences>::FromSaved(std::move(entries), *slots, *changes);
    if (!saved) return tl::make_unexpected("capacity: " + saved.error());
    r.SavedPlacementReferences = std::move(*saved);
    return {};
}

Status Fill(Fields&, SaveLoadSystem&) { return {}; }

// The write and read-back at the end works on the whole record, so it has to stay after the last
// Assign. Its error is passed on as ReadSaveRecord words it.
Status Fill(Fields& f, LastingProgress& r) {
    const std::pair<std::string_view, std::int32_t*> counts[] = {{"levelsCompleted", &r.levelsCompleted},
                                                                 {"stars", &r.stars},
                                                                 {"lastLineStars", &r.lastLineStars},
                                                                 {"lastMoneyStars", &r.lastMoneyStars}};
    for (const auto& [key, target] : counts)
        if (auto status = Assign(*target, f.Integer<std::int32_t>(key, "an Int32 integer")); !status)
            return status;
    if (auto status = Assign(r.totalEarned, f.Real<double>("totalEarned", "a Double")); !status)
        return status;
    if (auto status = Assign(r.bestLine, f.Real<double>("bestLine", "a Double")); !status) return status;
    if (auto status = Assign(r.merges, f.Integer<std::int64_t>("merges", "an Int64 integer")); !status)
        return status;
    if (auto status = Assign(r.secondsPlayed, f.Real<double>("secondsPlayed", "a Double")); !status)
        return status;
    // The game reads the record with its value checks: a record it would refuse is not written.
    if (auto back = ReadSaveRecord(WriteSaveRecord(SaveRecord(r))); !back)
        return tl::make_unexpected(back.error());
    return {};
}

// The members are grouped by type here, not in the order PutMembers writes them. Since they are
// found by name, the order only decides which error is reported first.
Status Fill(Fields& f, MoneyCommit& r) {
    auto pending = f.Bool("pending");
    if (!pending) return tl::make_unexpected(pending.error());
    r.pending = *pending;
    const std::pair<std::string_view, std::optional<std::string>*> ids[] = {{"moneyId", &r.moneyId},
                                                                            {"moneyRealId", &r.moneyRealId},
                                                                            {"earningsId", &r.earningsId},
                                                                            {"rankId", &r.rankId},
                                                                            {"lastSeenId", &r.lastSeenId}};
    for (const auto& [key, target] : ids)
        if (auto status = Assign(*target, f.Text(key)); !status) return status;
    if (auto status = Assign(r.money, f.Real<double>("money", "a Double")); !status) return status;
    if (auto status = Assign(r.earnings, f.Real<double>("earnings", "a Double")); !status) return status;
    if (auto status = Assign(r.rank, f.Integer<std::int32_t>("rank", "an Int32 integer")); !status)
        return status;
    if (auto status = Assign(r.lastSeen, f.Integer<std::int64_t>("lastSeen", "an Int64 integer")); !status)
        return status;
    if (auto status = Assign(r.slot, f.Integer<std::int32_t>("slot", "an Int32 integer")); !status)
        return status;
    if (auto status = Assign(r.pieceSlot, f.Integer<std::int32_t>("pieceSlot", "an Int32 integer")); !status)
        return status;
    return Assign(r.pieceLevel, f.Integer<std::int32_t>("pieceLevel", "an Int32 integer"));
}

// The reading counterpart of the PutMembers template: the Fill overload for the type reads
// "Value", then the shared "ID" follows.
template<typename Cref>
Status FillCref(Fields& f, Cref& r) {
    if (auto status = Fill(f, r); !status) return status;
    return Assign(r.ID, f.Text("ID"));
}

} // namespace

std::string SingleToJson(float value) { return RealToJson(value); }
std::string DoubleToJson(double value) { return RealToJson(value); }

// The overload of PutMembers is chosen at compile time for each type the variant can hold, so a
// type that has none stops the build.
std::string SaveRecordToJsonText(const SaveRecord& record) {
    JsonLine line(SaveRecordName(record));
    std::visit([&line](const auto& r) { PutMembers(line, r); }, record);
    return line.Close();
}

// In the result, numbers with a fraction or exponent are binary values, not JSON numbers, so it is
// meant for SaveRecordFromJson rather than for dumping. Text after the first JSON value is an
// error too, as sax_parse is strict by default.
tl::expected<nlohmann::json, std::string> ParseSaveRecordJson(std::string_view text) {
    DigitKeepingParser parser;
    if (!json::sax_parse(text.begin(), text.end(), &parser)) {
        return tl::make_unexpected(parser.Error().empty() ? std::string("not valid JSON") : parser.Error());
    }
    return std::move(parser.Root());
}

// The record's type comes from the "record" key, so that is read first, and the variant
// EmptySaveRecord returns is then filled in place. The key goes through the same Fields object and
// so counts as known in the final check.
tl::expected<SaveRecord, std::string> SaveRecordFromJson(const nlohmann::json& value) {
    if (!value.is_object()) return Expected("record", "a JSON object", value);
    Fields fields(value, "");
    auto name = fields.Get("record");
    if (!name) return tl::make_unexpected(name.error());
    if (!(*name)->is_string()) return Expected("record", "a record name", **name);
    std::optional<SaveRecord> record = EmptySaveRecord((*name)->get_ref<const std::string&>());
    if (!record) return Expected("record", "the name of a save record", **name);
    auto filled = std::visit(
        [&fields](auto& r) -> Status {
            using Record = std::decay_t<decltype(r)>;
            // Types with members of their own go straight to their Fill; the rest go through
            // FillCref, which also reads an ID. A new type without an ID must be added to this
            // list.
            if constexpr (std::is_same_v<Record, MainSaveLoad> || std::is_same_v<Record, SaveLoadSystem> ||
                          std::is_same_v<Record, LastingProgress> || std::is_same_v<Record, MoneyCommit>) {
                return Fill(fields, r);
            } else {
                return FillCref(fields, r);
            }
        },
        *record);
    if (!filled) return tl::make_unexpected(filled.error());
    if (auto others = fields.NoOthers(); !others) return tl::make_unexpected(others.error());
    return std::move(*record);
}

// The parsed DOM lives until the record is built, as Fields only refers to it. Errors of either
// step come back unchanged.
tl::expected<SaveRecord, std::string> SaveRecordFromJsonText(std::string_view text) {
    auto parsed = ParseSaveRecordJson(text);
    if (!parsed) return tl::make_unexpected(parsed.error());
    return SaveRecordFromJson(*parsed);
}
