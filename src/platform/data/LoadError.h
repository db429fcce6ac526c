#pragma once
// What went wrong while loading a data file: which file, which field, and
// what the loader expected there. Every asset loader reports through it, so
// a designer's typo reads "assets/game.json: levels[1].file: expected a string".

#include <tl/expected.hpp>

#include <string>
#include <utility>

namespace orbisk {

/// A data-file error naming the file, the field and the expectation.
struct LoadError {
    std::string file;
    std::string field;    // e.g. "crefs[3].Id"; empty for the file as a whole
    std::string expected; // e.g. "a non-empty string"

    /// One line for the player or the designer.
    std::string Message() const {
        std::string m = file;
        if (!field.empty()) m += ": " + field;
        return m + ": expected " + expected;
    }
};

template<class T>
using LoadResult = tl::expected<T, LoadError>;

} // namespace orbisk

/// Unwraps a LoadResult into `var`, or returns its error from the calling function.
#define ORBISK_TRY(var, expr)                                                                                \
    auto var##_result = (expr);                                                                              \
    if (!var##_result) return tl::unexpected(std::move(var##_result.error()));                               \
    auto var = std::move(*var##_result) // NOLINT(bugprone-macro-parentheses): var is the declared name
