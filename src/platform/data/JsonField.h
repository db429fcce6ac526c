#pragma once
// Typed, path-tracking access to a JSON document loaded from a data file.
//
// A `JsonField` is a view of one value plus where it sits ("levels[2].name"),
// so every read can say exactly which field was missing or had the wrong
// type. Parsing never throws: the web build has no exceptions.

#include "platform/data/LoadError.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace orbisk {

/// Largest data file (level, script, data asset) the game reads: authored files are a few
/// kilobytes, and a cap keeps a wrong path (a device, a huge file) from eating memory.
inline constexpr std::uintmax_t kMaxDataFileBytes = std::uintmax_t{4} * 1024 * 1024;

/// A parsed JSON file that keeps its name for error messages.
struct JsonDocument {
    std::string file;
    nlohmann::json root;
};

/// Reads and parses a JSON file: a regular file of at most kMaxDataFileBytes.
LoadResult<std::shared_ptr<const JsonDocument>> LoadJsonFile(const std::filesystem::path& path,
                                                             std::string displayName = {});
/// Parses JSON text that came from `displayName`.
LoadResult<std::shared_ptr<const JsonDocument>> ParseJson(std::string_view text, std::string displayName);

/// One value of a document, with its path.
class JsonField {
public:
    JsonField(const JsonDocument& doc, const nlohmann::json* value, std::string path)
        : doc_(&doc), value_(value), path_(std::move(path)) {}
    /// The document's root.
    static JsonField Root(const JsonDocument& doc) { return JsonField(doc, &doc.root, ""); }

    /// Member `key` (missing reads as absent).
    JsonField operator[](std::string_view key) const;
    /// Element `i` of an array (out of range reads as absent).
    JsonField operator[](std::size_t i) const;

    bool Present() const { return value_ && !value_->is_null(); }
    bool IsArray() const { return value_ && value_->is_array(); }
    bool IsObject() const { return value_ && value_->is_object(); }
    const std::string& Path() const { return path_; }
    const std::string& File() const { return doc_->file; }
    const nlohmann::json* Raw() const { return value_; }

    LoadResult<std::string> String() const;
    /// A string that is not empty.
    LoadResult<std::string> NonEmptyString() const;
    /// The name of a file inside the asset folder: relative, and never climbing out with "..".
    LoadResult<std::string> AssetName() const;
    LoadResult<bool> Bool() const;
    LoadResult<std::int32_t> Int() const;
    LoadResult<std::int64_t> Int64() const;
    LoadResult<std::uint64_t> UInt64() const;
    LoadResult<double> Double() const;
    LoadResult<float> Float() const;
    /// Number of elements of an array field.
    LoadResult<std::size_t> ArraySize() const;
    /// An object field.
    LoadResult<JsonField> Object() const;
    /// Fails on the first key of this object that is not in `known` (a misspelt key must not be ignored).
    LoadResult<void> OnlyKeys(std::span<const std::string_view> known) const;
    LoadResult<void> OnlyKeys(std::initializer_list<std::string_view> known) const {
        return OnlyKeys(std::span<const std::string_view>(known.begin(), known.size()));
    }

    /// The same reads with a default for an absent field.
    LoadResult<std::string> String(std::string fallback) const;
    LoadResult<bool> Bool(bool fallback) const;
    LoadResult<std::int32_t> Int(std::int32_t fallback) const;
    LoadResult<double> Double(double fallback) const;
    LoadResult<float> Float(float fallback) const;

    /// An error at this field.
    LoadError Error(std::string expected) const { return {doc_->file, path_, std::move(expected)}; }
    tl::unexpected<LoadError> Fail(std::string expected) const {
        return tl::unexpected(Error(std::move(expected)));
    }

private:
    const JsonDocument* doc_;
    const nlohmann::json* value_;
    std::string path_;
};

} // namespace orbisk
