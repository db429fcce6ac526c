/*
 * Loads JSON and reads it through fields that carry their own path. LoadJsonFile checks the file
 * and hands its text to ParseJson; the resulting document owns the values, and each JsonField only
 * points into it, so the document must outlive its fields. Indexing never fails by itself: a
 * missing step gives a field with a null value, and the error appears when a typed read is made.
 * The reads with a fallback and the narrower numeric reads build on the strict ones.
 */
#include "platform/data/JsonField.h"

#include "platform/storage/AtomicFile.h"

#include <cmath>
#include <limits>

namespace orbisk {

LoadResult<std::shared_ptr<const JsonDocument>> ParseJson(std::string_view text, std::string displayName) {
    auto doc = std::make_shared<JsonDocument>();
    doc->file = std::move(displayName);
    // The final false turns parse exceptions off; malformed text yields a discarded value instead,
    // tested next.
    doc->root = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (doc->root.is_discarded()) return tl::unexpected(LoadError{doc->file, "", "valid JSON"});
    return std::shared_ptr<const JsonDocument>(std::move(doc));
}

LoadResult<std::shared_ptr<const JsonDocument>> LoadJsonFile(const std::filesystem::path& path,
                                                             std::string displayName) {
    if (displayName.empty()) displayName = path.string();
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status))
        return tl::unexpected(LoadError{displayName, "", "a readable file"});
    // Checked before the size, because a folder or device has no meaningful file size to compare
    // with the cap.
    if (!std::filesystem::is_regular_file(status))
        return tl::unexpected(LoadError{displayName, "", "a regular file, not a folder or device"});
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxDataFileBytes)
        return tl::unexpected(LoadError{displayName, "", "a file of at most 4 MiB"});
    // The file can change after its size was measured, so the reader is given the cap as well.
    const auto bytes = ReadWholeFile(path, kMaxDataFileBytes);
    if (!bytes) return tl::unexpected(LoadError{displayName, "", "a readable file"});
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    return ParseJson(text, std::move(displayName));
}

// The path is built before the lookup, so even an absent member can name itself: "name" under
// "levels[2]" becomes "levels[2].name", and at the root just "name". Looking up a key in an absent
// or non-object value gives another absent field, so chained lookups need no checks between steps.
JsonField JsonField::operator[](std::string_view key) const {
    std::string path = path_.empty() ? std::string(key) : path_ + "." + std::string(key);
    if (!value_ || !value_->is_object()) return JsonField(*doc_, nullptr, std::move(path));
    auto it = value_->find(key);
    return JsonField(*doc_, it == value_->end() ? nullptr : &*it, std::move(path));
}

JsonField JsonField::operator[](std::size_t i) const {
    std::string path = path_ + "[" + std::to_string(i) + "]";
    // In an array of three, index 3 is absent but still carries the path ending in "[3]".
    if (!value_ || !value_->is_array() || i >= value_->size())
        return JsonField(*doc_, nullptr, std::move(path));
    return JsonField(*doc_, &(*value_)[i], std::move(path));
}

LoadResult<std::string> JsonField::String() const {
    if (!value_ || !value_->is_string()) return Fail("a string");
    return value_->get<std::string>();
}

LoadResult<std::string> JsonField::NonEmptyString() const {
    if (!value_ || !value_->is_string() || value_->get_ref<const std::string&>().empty())
        return Fail("a non-empty string");
    return value_->get<std::string>();
}

LoadResult<bool> JsonField::Bool() const {
    if (!value_ || !value_->is_boolean()) return Fail("true or false");
    return value_->get<bool>();
}

LoadResult<std::int64_t> JsonField::Int64() const {
    if (value_ && value_->is_number_integer()) {
        // The library counts unsigned values as integers too, and stores non-negative literals
        // that way. Without this test 9223372036854775808, one past the signed maximum, would turn
        // negative in the conversion.
        if (value_->is_number_unsigned() &&
            value_->get<std::uint64_t>() >
                static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return Fail("an integer that fits in 64 bits");
        return value_->get<std::int64_t>();
    }
    return Fail("an integer");
}

LoadResult<std::int32_t> JsonField::Int() const {
    ORBISK_TRY(v, Int64());
    // Compared while still 64 bits wide, so 2147483648 is reported rather than wrapped by the
    // cast.
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
        return Fail("an integer that fits in 32 bits");
    return static_cast<std::int32_t>(v);
}

LoadResult<std::uint64_t> JsonField::UInt64() const {
    if (value_ && value_->is_number_unsigned()) return value_->get<std::uint64_t>();
    // Covers a non-negative value held as signed, which can occur in a document built in code
    // rather than parsed.
    if (value_ && value_->is_number_integer() && value_->get<std::int64_t>() >= 0)
        return static_cast<std::uint64_t>(value_->get<std::int64_t>());
    return Fail("a whole number of zero or more");
}

LoadResult<double> JsonField::Double() const {
    // Integers count as numbers here, so 3 reads as 3.0.
    if (!value_ || !value_->is_number()) return Fail("a number");
    double d = value_->get<double>();
    if (!std::isfinite(d)) return Fail("a finite number");
    return d;
}

LoadResult<float> JsonField::Float() const {
    ORBISK_TRY(d, Double());
    // Tested before narrowing, since converting an out-of-range double to float is undefined; 1e39
    // fails, as the limit is about 3.4e38.
    if (std::fabs(d) > std::numeric_limits<float>::max()) return Fail("a number in single precision range");
    return static_cast<float>(d);
}

LoadResult<std::size_t> JsonField::ArraySize() const {
    if (!IsArray()) return Fail("an array");
    return value_->size();
}

LoadResult<JsonField> JsonField::Object() const {
    if (!IsObject()) return Fail("an object");
    return *this;
}

// The fallback stands in only for a missing or null field. A value of the wrong type is still an
// error: with Int(7), null gives 7 but "5" fails.
LoadResult<std::string> JsonField::String(std::string fallback) const {
    return Present() ? String() : LoadResult<std::string>(std::move(fallback));
}
LoadResult<bool> JsonField::Bool(bool fallback) const {
    return Present() ? Bool() : LoadResult<bool>(fallback);
}
LoadResult<std::int32_t> JsonField::Int(std::int32_t fallback) const {
    return Present() ? Int() : LoadResult<std::int32_t>(fallback);
}
LoadResult<double> JsonField::Double(double fallback) const {
    return Present() ? Double() : LoadResult<double>(fallback);
}
LoadResult<float> JsonField::Float(float fallback) const {
    return Present() ? Float() : LoadResult<float>(fallback);
}

// A value that is not an object passes, so callers that require one must check with Object(). Only
// the first unlisted key is reported.
LoadResult<void> JsonField::OnlyKeys(std::span<const std::string_view> known) const {
    if (!value_ || !value_->is_object()) return {};
    for (auto it = value_->begin(); it != value_->end(); ++it) {
        bool listed = false;
        for (std::string_view k : known) listed = listed || it.key() == k;
        if (listed) continue;
        std::string names;
        for (std::string_view k : known) names += (names.empty() ? "" : ", ") + std::string(k);
        // Indexing by the offending key puts that key, not just its parent, in the error's path.
        return (*this)[it.key()].Fail("no such key (known here: " + names + ")");
    }
    return {};
}

// Judges the text alone and never touches the disk. Only a whole ".." component counts as
// climbing: "a..b.json" passes, while "a/../b.json" fails even though it would end up inside the
// folder.
LoadResult<std::string> JsonField::AssetName() const {
    ORBISK_TRY(name, NonEmptyString());
    const std::filesystem::path path(name);
    bool climbs = false;
    for (const auto& part : path) climbs = climbs || part == "..";
    // On Windows "/x" and "C:x" are not absolute paths, hence the separate root name and leading
    // slash tests. front() needs at least one character, which NonEmptyString has ensured.
    if (path.is_absolute() || path.has_root_name() || name.front() == '/' || climbs)
        return Fail("a file name inside the asset folder (no leading '/', no '..'), not \"" + name + "\"");
    return name;
}

} // namespace orbisk
