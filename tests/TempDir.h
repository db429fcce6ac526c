#pragma once
// A fresh folder for one test or benchmark, removed with everything in it when the TempDir
// goes. Every temporary folder of the tests is named the same way, here and in the end-to-end
// scripts (tests/e2e/lib.sh): "orbisk-<label>.XXXXXX" under $TMPDIR (or /tmp), the X's filled
// in by mkdtemp. The label says who made it (unit-storage, e2e-test_kill, bench-frame); the
// random part keeps the dev and asan suites, or two checkouts, from sharing a folder when they
// run at the same time.

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace orbisk::testing {

class TempDir {
public:
    /// Makes "<temp>/orbisk-<label>.XXXXXX"; aborts when the temp folder is not writable,
    /// since no test that needs one can mean anything then.
    explicit TempDir(std::string_view label) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / ("orbisk-" + std::string(label) + ".XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror(("TempDir: cannot make " + pattern).c_str());
            std::abort();
        }
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec); // a test may have removed it already
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& p) const { return path_ / p; }

private:
    std::filesystem::path path_;
};

} // namespace orbisk::testing
