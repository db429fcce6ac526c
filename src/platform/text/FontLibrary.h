#pragma once
// The game's fonts and their shared glyph atlas, owned by the engine.
//
// Labels ask for a style, not a file. Fonts load from the font folder the
// first time anyone asks (runners preload them at start so no frame waits on
// the disk); a missing font is reported once and labels in that style then
// show nothing, which keeps a headless run on a machine without the fonts
// going. The atlas is built only when a renderer asks for it, so headless
// runs never pay for rasterising.

#include "platform/text/Font.h"
#include "platform/text/GlyphAtlas.h"

#include <tl/expected.hpp>

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace orbisk {

/// Which of the game's fonts a label uses.
enum class FontStyle { Regular, Bold };

/// Lazily loaded fonts by style, and their atlas.
class FontLibrary {
public:
    /// Number of styles (the atlas numbers fonts by style).
    static constexpr int kStyleCount = 2;

    /// A library reading from the build's font folder.
    FontLibrary();
    /// A library reading from `folder`.
    explicit FontLibrary(std::filesystem::path folder);

    /// Where the font files are looked for.
    const std::filesystem::path& Folder() const { return folder_; }
    /// Reads fonts from `folder` from now on; fonts already loaded are dropped.
    void SetFolder(std::filesystem::path folder);
    /// File name of a style's font inside the folder.
    static const char* FileName(FontStyle style);

    /// The font of `style`, loading it on first use; null when it cannot be loaded (reported once).
    const Font* Get(FontStyle style);
    /// Loads every style now; the error names the first file that failed.
    tl::expected<void, std::string> Preload();
    /// The atlas of all loaded styles, every glyph rasterised (fonts that failed are left out).
    const GlyphAtlas& Atlas();
    /// The same atlas planned but maybe not yet rasterised, for a renderer that fills it as it goes.
    GlyphAtlas& PlannedAtlas();

private:
    std::filesystem::path folder_;
    std::array<std::unique_ptr<Font>, kStyleCount> fonts_;
    std::array<std::optional<std::string>, kStyleCount> errors_;
    std::optional<GlyphAtlas> atlas_;
};

} // namespace orbisk
