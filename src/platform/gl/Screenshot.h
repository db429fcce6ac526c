#pragma once
// Saves the renderer's last frame as a PNG: for tests that check the game
// really draws, and for the pictures in our docs.

#include <tl/expected.hpp>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace orbisk {

class Renderer;

/// Writes RGBA rows (from the top) as an opaque PNG; the error names the file.
tl::expected<void, std::string> WritePng(const std::filesystem::path& file,
                                         const std::vector<std::uint8_t>& rgba, int width, int height);
/// Reads the renderer's last frame and writes it to `file`.
tl::expected<void, std::string> SaveScreenshot(Renderer& renderer, const std::filesystem::path& file);

} // namespace orbisk
