/*
 * Turns the renderer's last frame into a PNG on disk. SaveScreenshot reads the pixels back and
 * hands them to WritePng, which makes them opaque, encodes them in memory through AppendBytes and
 * then writes the file. A failed read, encode or write comes back as an error string.
 */
#include "platform/gl/Screenshot.h"

#include "platform/gl/Renderer.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

#include <fstream>

namespace orbisk {

namespace {

void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

} // namespace

tl::expected<void, std::string> WritePng(const std::filesystem::path& file,
                                         const std::vector<std::uint8_t>& rgba, int width, int height) {
    // The frame's alpha is whatever blending left there; a screenshot is opaque.
    std::vector<std::uint8_t> opaque(rgba);
    // Alpha is the fourth byte of each pixel: 3, 7, 11 and so on.
    for (std::size_t i = 3; i < opaque.size(); i += 4) opaque[i] = 255;
    std::vector<std::uint8_t> png;
    // The stride is width * 4, so rows must be packed without padding.
    if (!stbi_write_png_to_func(AppendBytes, &png, width, height, 4, opaque.data(), width * 4))
        return tl::unexpected(file.string() + ": cannot encode the PNG");
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // A failed open or write leaves the stream in an error state, so this check covers both.
    if (!out.flush()) return tl::unexpected(file.string() + ": cannot write the screenshot");
    return {};
}

tl::expected<void, std::string> SaveScreenshot(Renderer& renderer, const std::filesystem::path& file) {
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;
    if (!renderer.ReadPixels(rgba, width, height)) return tl::unexpected(std::string("no frame drawn yet"));
    return WritePng(file, rgba, width, height);
}

} // namespace orbisk
