/*
 * Checks the text code from font bytes up to labels in a running engine. A FontLibrary loads the
 * fonts, TextLayout turns a string and its settings into placed glyphs, and a GlyphAtlas holds the
 * distance fields those glyphs are drawn from. The layout tests compare against sizes measured
 * with the same font rather than fixed numbers, so they hold for whatever metrics the font has.
 * The label tests run an Engine with its own font library, which must be pointed at the same
 * folder first. The later tests compare two results that must agree: cut and full fonts, our
 * fields and stb_truetype's, a planned atlas and a built one.
 */
#include "platform/engine/Engine.h"
#include "platform/text/FontLibrary.h"
#include "platform/text/LabelBackdrop.h"
#include "platform/text/TextLabel.h"
#include "platform/text/TextLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

namespace orbisk {
namespace {

// Text tests measure with the real game font, as headless runs do.
class TextTest : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so no test goes on to dereference a
    // font that did not load.
    void SetUp() override { ASSERT_TRUE(fonts.Preload()) << "fonts missing in " << fonts.Folder(); }
    // Relies on SetUp having passed: Get returns null when a font cannot be loaded.
    const Font& Regular() { return *fonts.Get(FontStyle::Regular); }
    FontLibrary fonts;
};

TEST_F(TextTest, MeasuringScalesWithSizeAndCountsLines) {
    const Vec2 one = TextLayout::Measure(Regular(), "12345", 10);
    const Vec2 two = TextLayout::Measure(Regular(), "12345", 20);
    EXPECT_GT(one.x, 0);
    // Sizes scale linearly, so measuring must not round advances to whole pixels at either size.
    EXPECT_NEAR(two.x, 2 * one.x, 1e-3f);
    EXPECT_NEAR(two.y, 2 * one.y, 1e-3f);
    // DejaVu's digits share one advance, so numbers do not jitter as they count.
    EXPECT_NEAR(TextLayout::Measure(Regular(), "11111", 10).x, one.x, 1e-3f);
    // The second line is shorter, so the width stays that of the first line, while the height
    // grows by one line height. Font metrics are per unit of font size, hence the factor of 10.
    const Vec2 lines = TextLayout::Measure(Regular(), "12345\n1", 10);
    EXPECT_NEAR(lines.x, one.x, 1e-3f);
    EXPECT_NEAR(lines.y - one.y, Regular().LineHeight() * 10, 1e-3f);
    EXPECT_EQ(TextLayout::Measure(Regular(), "", 10).x, 0);
    // Bold is wider: the styles really are two fonts.
    EXPECT_GT(TextLayout::Measure(*fonts.Get(FontStyle::Bold), "12345", 10).x, one.x);
}

TEST_F(TextTest, SpacesAndBadBytesAreNotDrawnButTakeRoom) {
    TextLayout layout;
    TextSettings s;
    layout.Build(Regular(), "a b", s);
    // The space gets no entry in the glyph list, so index 1 is the 'b'. The space shows only as a
    // gap wider than the 'a' alone.
    EXPECT_EQ(layout.Glyphs().size(), 2u);
    EXPECT_GT(layout.Glyphs()[1].x - layout.Glyphs()[0].x, TextLayout::Measure(Regular(), "a", s.fontSize).x);
    // A lone continuation byte and a cut-off sequence each become one '?'.
    layout.Build(Regular(), "x\x80y\xE2\x82", s);
    // The four glyphs are x, ?, y, ?. The byte E2 announces a three-byte sequence but only two
    // bytes are there, and the pair must give one '?' rather than two.
    ASSERT_EQ(layout.Glyphs().size(), 4u);
    EXPECT_EQ(layout.Glyphs()[1].slot, Regular().SlotOf(U'?'));
    EXPECT_EQ(layout.Glyphs()[3].slot, Regular().SlotOf(U'?'));
    // Characters outside the set fall back to '?' too; the euro sign is in it.
    EXPECT_EQ(Regular().SlotOf(U'\u4E2D'), Regular().SlotOf(U'?'));
    // Without this check a font that maps everything to '?' would pass the fallback test above.
    EXPECT_NE(Regular().SlotOf(U'\u20AC'), Regular().SlotOf(U'?'));
}

TEST_F(TextTest, AutoSizeShrinksToFitWithinItsLimits) {
    // One text and box with the size range to search; the expected outcome follows from where in
    // that range the search ends.
    struct Case {
        const char* text;
        Vec2 box;
        float min, max;
        bool wrap;
    };
    const Case cases[] = {
        {"7", {200, 100}, 10, 60, false},                        // short text: capped at the maximum
        {"1234567890", {200, 100}, 10, 200, false},              // long number: shrinks to the width
        {"1234567890", {2000, 30}, 10, 200, false},              // flat box: shrinks to the height
        {"1234567890123456", {40, 40}, 10, 60, false},           // cannot fit: stops at the minimum
        {"tap to speed up the belt", {300, 200}, 10, 120, true}, // wrapping finds a bigger size
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextSettings s;
        // With autoSize on, the chosen size is read back from layout.FontSize(), so fontSize is
        // left alone here.
        s.autoSize = true;
        s.minFontSize = c.min;
        s.maxFontSize = c.max;
        s.box = c.box;
        s.wordWrap = c.wrap;
        TextLayout layout;
        layout.Build(Regular(), c.text, s);
        EXPECT_GE(layout.FontSize(), c.min);
        EXPECT_LE(layout.FontSize(), c.max);
        // A size above the minimum must come from a successful fit. The 0.1 percent of slack only
        // absorbs float rounding in the measured size.
        if (layout.FontSize() > c.min) {
            EXPECT_TRUE(layout.Fits());
            EXPECT_LE(layout.Size().x, c.box.x * 1.001f);
            EXPECT_LE(layout.Size().y, c.box.y * 1.001f);
        }
        // Sizes at either limit are left out: at the maximum a larger text might well fit, and at
        // the minimum the text may not fit at all. In between, the search may stop at most 3
        // percent short of the largest size that fits.
        if (layout.FontSize() < c.max && layout.FontSize() > c.min) {
            // Tight: a few percent more would not fit.
            TextLayout bigger;
            TextSettings t = s;
            t.autoSize = false;
            t.fontSize = layout.FontSize() * 1.03f;
            bigger.Build(Regular(), c.text, t);
            EXPECT_FALSE(bigger.Fits());
        }
        // The exact comparison works because a failed search returns the minimum itself. In this
        // table only a text too big for its box ends there.
        if (layout.FontSize() == c.min) {
            EXPECT_FALSE(layout.Fits());
        }
    }
    // Repeats the wrapping case with the default minimum, to show that the larger size comes from
    // using several lines and not from shrinking one.
    TextSettings wrapped;
    wrapped.autoSize = true;
    wrapped.maxFontSize = 120;
    wrapped.box = {300, 200};
    wrapped.wordWrap = true;
    TextLayout layout;
    layout.Build(Regular(), "tap to speed up the belt", wrapped);
    EXPECT_GT(layout.LineCount(), 1);
}

TEST_F(TextTest, WrappingBreaksAtSpacesAndKeepsLongWordsWhole) {
    TextSettings s;
    s.fontSize = 20;
    s.wordWrap = true;
    // One unit wider than "merge two", so rounding cannot push "two" down while "pieces" has no
    // room left on the first line. The height of 500 is ample, so a failed fit below can only come
    // from the width.
    s.box = {TextLayout::Measure(Regular(), "merge two", 20).x + 1, 500};
    TextLayout layout;
    layout.Build(Regular(), "merge two pieces", s);
    EXPECT_EQ(layout.LineCount(), 2);
    // A word with no space to break at stays on one line and sticks out of the box; Fits() is how
    // the caller learns of it. The same layout is built again, so each Build must replace the
    // previous result.
    layout.Build(Regular(), "unbreakablewordthatislong", s);
    EXPECT_EQ(layout.LineCount(), 1);
    EXPECT_FALSE(layout.Fits());
    layout.Build(Regular(), "a\n\nb", s);
    EXPECT_EQ(layout.LineCount(), 3) << "an empty line between two newlines is a line";
}

TEST_F(TextTest, AlignmentPlacesLinesInTheBox) {
    TextSettings s;
    s.fontSize = 20;
    // The box is centred on the origin with y pointing up, so it spans -200 to 200 across and -100
    // to 100 in height. The expected values below follow from that.
    s.box = {400, 200};
    const float width = TextLayout::Measure(Regular(), "88", 20).x;
    struct Case {
        TextAlign align;
        float firstX;
    };
    // The expected x is the line's edge itself with no side bearing added, so a glyph's x is its
    // pen position and not where its ink begins.
    for (Case c : {Case{TextAlign::Left, -200}, Case{TextAlign::Center, -width / 2},
                   Case{TextAlign::Right, 200 - width}}) {
        s.align = c.align;
        TextLayout layout;
        layout.Build(Regular(), "88", s);
        EXPECT_NEAR(layout.Glyphs()[0].x, c.firstX, 1e-3f);
    }
    s.align = TextAlign::Center;
    // A glyph's y is its baseline, which lies one ascent below the top of the first line.
    const float ascent = Regular().Ascent() * 20;
    struct VCase {
        TextVerticalAlign align;
        float baseline;
    };
    const float blockHeight = TextLayout::Measure(Regular(), "88", 20).y;
    // Each case finds the top of the text block and goes down by the ascent. With a block 24 high
    // and an ascent of 18, the baselines would be 100 - 18 = 82 at the top, 12 - 18 = -6 in the
    // middle and -100 + 24 - 18 = -94 at the bottom.
    for (VCase c : {VCase{TextVerticalAlign::Top, 100 - ascent},
                    VCase{TextVerticalAlign::Middle, blockHeight / 2 - ascent},
                    VCase{TextVerticalAlign::Bottom, -100 + blockHeight - ascent}}) {
        s.verticalAlign = c.align;
        TextLayout layout;
        layout.Build(Regular(), "88", s);
        EXPECT_NEAR(layout.Glyphs()[0].y, c.baseline, 1e-3f);
    }
}

TEST_F(TextTest, LabelRelaysOnlyWhenSomethingChanged) {
    Engine engine;
    // The engine has a font library of its own, apart from the fixture's, so it needs the folder
    // before the label is first measured.
    engine.GetFonts().SetFolder(fonts.Folder());
    TextLabel& label = engine.GetScene().CreateObject("label").AddComponent<TextLabel>("100");
    label.settings.autoSize = true;
    label.settings.box = {100, 50};
    label.settings.maxFontSize = 300;
    // No frame runs in this test, so the label has to lay itself out when it is asked for its
    // size.
    const float first = label.FontSizeUsed();
    label.SetText("100000");
    EXPECT_LT(label.FontSizeUsed(), first) << "a longer number shrinks";
    // Compares the address of the glyph data and not its contents: six characters replaced by six
    // others need no new allocation.
    const PlacedGlyph* before = label.Layout().Glyphs().data();
    label.SetText("100001");
    EXPECT_EQ(label.Layout().Glyphs().data(), before) << "same length relays into the same buffer";
    label.SetAlpha(0.5f);
    EXPECT_EQ(label.color.a, 0.5f);
}

TEST_F(TextTest, ABadgeWidensToHoldItsPriceAndNarrowsAgain) {
    Engine engine;
    engine.GetFonts().SetFolder(fonts.Folder());
    Scene& scene = engine.GetScene();
    SceneObject& button = scene.CreateObject("button");
    SceneObject& face = scene.CreateObject("face", &button);
    SceneObject& ring = scene.CreateObject("ring", &button);
    TextLabel& price = scene.CreateObject("price", &button).AddComponent<TextLabel>("$15");
    price.settings.fontSize = 0.5f;
    auto& backdrop = button.AddComponent<LabelBackdrop>();
    backdrop.label = &price;
    // Each part pairs an object with its half width at scale 1. The ring reaches 0.08 beyond the
    // face.
    backdrop.parts = {{&face, 0.45f}, {&ring, 0.53f}};
    backdrop.padding = 0.1f;
    struct Case {
        const char* text;
        bool widens;
    };
    // The long price stands between two short ones, so the last case shows that the width is
    // worked out afresh and does not stay at its largest.
    for (const Case c : {Case{"$1", false}, Case{"$999.9K", true}, Case{"$2", false}}) {
        SCOPED_TRACE(c.text);
        price.SetText(c.text);
        // The backdrop adjusts its parts during the frame, so the scales can be read only after a
        // frame that follows SetText.
        engine.Frame(1.0f / 60);
        const float half = price.Layout().Size().x * 0.5f;
        const float faceHalf = 0.45f * face.GetTransform().LocalScale().x;
        const float ringHalf = 0.53f * ring.GetTransform().LocalScale().x;
        EXPECT_GE(faceHalf, half + 0.1f - 1e-4f) << "the text and its room fit the face";
        // The rim stays the same width, so the two parts need different scales. If the face
        // doubles to 0.9, the ring must reach 0.98, a scale of about 1.85; doubling it too would
        // give 1.06 and a rim of 0.16.
        EXPECT_NEAR(ringHalf - faceHalf, 0.08f, 1e-4f) << "the ring keeps its rim";
        // A short price must not scale the face above 1, so its original width has to hold the
        // text plus 0.1 on each side.
        EXPECT_EQ(face.GetTransform().LocalScale().x > 1, c.widens);
        EXPECT_EQ(face.GetTransform().LocalScale().y, 1) << "only sideways";
    }
}

TEST(FontLibrary, MissingFontsLeaveLabelsBlank) {
    FontLibrary fonts("/nonexistent/fonts");
    // Asking for a font that cannot be loaded gives null and does not throw, so callers have to
    // check the pointer.
    EXPECT_EQ(fonts.Get(FontStyle::Regular), nullptr);
    auto loaded = fonts.Preload();
    ASSERT_FALSE(loaded);
    EXPECT_NE(loaded.error().find("DejaVuSans.ttf"), std::string::npos) << loaded.error();
    // A lookup must still answer when no glyphs were loaded; present is the flag that tells the
    // caller to draw nothing.
    EXPECT_EQ(fonts.Atlas().Lookup(0, 0).present, false);
}

TEST(Font, RefusesBytesThatAreNotAFont) {
    auto font =
        Font::FromBytes({'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't', '!', '!', '!'}, "junk.ttf");
    // The name passed along with the bytes has to lead the error text, so a failed load can be
    // traced to its source.
    ASSERT_FALSE(font);
    EXPECT_EQ(font.error(), "junk.ttf: not a TrueType font");
}

} // namespace
} // namespace orbisk

namespace orbisk {
namespace {

TEST(GlyphAtlas, EveryInkedGlyphIsPackedWithoutOverlap) {
    FontLibrary fonts;
    ASSERT_TRUE(fonts.Preload());
    const GlyphAtlas& atlas = fonts.Atlas();
    struct Box {
        float u0, v0, u1, v1;
    };
    // Boxes from all styles go into one list, because the fonts share one atlas and must not
    // overlap each other either.
    std::vector<Box> boxes;
    for (int f = 0; f < FontLibrary::kStyleCount; ++f) {
        const Font& font = *fonts.Get(static_cast<FontStyle>(f));
        for (std::size_t s = 0; s < font.Glyphs().size(); ++s) {
            // The atlas is addressed by font index and slot, so its fonts must be in the order of
            // the FontStyle values.
            const GlyphAtlas::Entry& e = atlas.Lookup(f, static_cast<int>(s));
            // Glyphs without ink, such as the space, take no room in the atlas and have no box to
            // check.
            EXPECT_EQ(e.present, font.Glyphs()[s].HasInk())
                << "glyph " << static_cast<unsigned>(font.Glyphs()[s].codepoint);
            if (!e.present) continue;
            EXPECT_GE(e.u0, 0);
            EXPECT_LE(e.u1, 1);
            EXPECT_GE(e.v0, 0);
            EXPECT_LE(e.v1, 1);
            // The quad covers the ink plus the padding.
            EXPECT_LT(e.x0, font.Glyphs()[s].x0);
            EXPECT_GT(e.y1, font.Glyphs()[s].y1);
            boxes.push_back({e.u0, e.v0, e.u1, e.v1});
        }
    }
    for (std::size_t a = 0; a < boxes.size(); ++a)
        for (std::size_t b = a + 1; b < boxes.size(); ++b) {
            // Two boxes are apart if they are separated on at least one axis. Shared edges are
            // allowed: u ranges 0 to 0.1 and 0.1 to 0.2 do not overlap.
            const bool apart = boxes[a].u1 <= boxes[b].u0 || boxes[b].u1 <= boxes[a].u0 ||
                               boxes[a].v1 <= boxes[b].v0 || boxes[b].v1 <= boxes[a].v0;
            ASSERT_TRUE(apart) << "glyph boxes " << a << " and " << b << " overlap";
        }
    // Inside the bar of a '1' the field says "inside", just past the padding "far outside".
    const Font& regular = *fonts.Get(FontStyle::Regular);
    const GlyphAtlas::Entry& one = atlas.Lookup(0, regular.SlotOf(U'1'));
    // Turns a texture coordinate into a byte of the row-by-row bitmap by cutting off the fraction:
    // in an atlas 512 wide, u = 0.25 gives column 128. Both coordinates must stay below 1, since 1
    // would give a column or row just outside.
    auto sample = [&](float u, float v) {
        const int x = static_cast<int>(u * static_cast<float>(atlas.Width()));
        const int y = static_cast<int>(v * static_cast<float>(atlas.Height()));
        return atlas.Pixels()[static_cast<std::size_t>(y * atlas.Width() + x)];
    };
    // The outline itself lies at 128, with larger values inside the shape and smaller ones
    // outside.
    EXPECT_GT(sample((one.u0 + one.u1) / 2, (one.v0 + one.v1) / 2), 128);
    EXPECT_EQ(sample(one.u0, one.v0), 0);
}

} // namespace
} // namespace orbisk

namespace orbisk {
namespace {

// The build cuts the system fonts down to the characters the game loads. If the cut and the
// game's character set drift apart, text would lose glyphs or shift: every glyph of the set must
// come out with the same spacing, kerning and distance field as from the full font.
TEST(FontSubset, DrawsExactlyLikeTheFullFont) {
    for (int s = 0; s < FontLibrary::kStyleCount; ++s) {
        const char* name = FontLibrary::FileName(static_cast<FontStyle>(s));
        SCOPED_TRACE(name);
        auto cut = Font::Load(std::filesystem::path(ORBISK_BUILD_FONT_DIR) / name);
        auto full = Font::Load(std::filesystem::path(ORBISK_SYSTEM_FONT_DIR) / name);
        ASSERT_TRUE(cut) << cut.error();
        ASSERT_TRUE(full) << full.error();
        // Both lists hold the characters of the game's set in the same order, so equal indices
        // mean the same character. The size check must come first, because the loop reads both
        // lists by one index.
        const auto a = (*cut)->Glyphs();
        const auto b = (*full)->Glyphs();
        ASSERT_EQ(a.size(), b.size()) << "the cut font lacks characters of the game's set";
        EXPECT_FLOAT_EQ((*cut)->LineHeight(), (*full)->LineHeight());
        for (std::size_t i = 0; i < a.size(); ++i) {
            SCOPED_TRACE(static_cast<unsigned>(a[i].codepoint));
            ASSERT_EQ(a[i].codepoint, b[i].codepoint);
            EXPECT_FLOAT_EQ(a[i].advance, b[i].advance);
            EXPECT_FLOAT_EQ(a[i].x0, b[i].x0);
            EXPECT_FLOAT_EQ(a[i].y1, b[i].y1);
            // Kerning depends on the order of a pair, so each glyph is tried before each other one
            // and itself. A fatal check stops at the first difference instead of reporting
            // thousands.
            for (std::size_t j = 0; j < a.size(); ++j)
                ASSERT_FLOAT_EQ((*cut)->Kerning(static_cast<int>(i), static_cast<int>(j)),
                                (*full)->Kerning(static_cast<int>(i), static_cast<int>(j)))
                    << "kerning before " << static_cast<unsigned>(a[j].codepoint);
        }
        // Outlines: the distance fields of a few shapes of every kind (curves, strokes, a ring).
        for (char32_t c : {U'0', U'8', U'$', U'S', U'g', U'\u20AC', U'\u2605'}) {
            // The slot is looked up in each font separately, so the comparison does not lean on
            // the index check above.
            const auto fa = (*cut)->RasterizeDistanceField((*cut)->SlotOf(c), 48, 6);
            const auto fb = (*full)->RasterizeDistanceField((*full)->SlotOf(c), 48, 6);
            EXPECT_EQ(fa.pixels, fb.pixels) << "outline of U+" << std::hex << static_cast<unsigned>(c);
        }
    }
}

} // namespace
} // namespace orbisk

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include <fstream>
#include <iterator>

namespace orbisk {
namespace {

// The atlas's distance fields skip edges beyond the field's reach; the values must be exactly
// those of stb_truetype's own search, glyph by glyph, in both fonts.
TEST(GlyphField, EqualsStbTruetypesFieldForEveryGlyph) {
    for (int s = 0; s < FontLibrary::kStyleCount; ++s) {
        const auto path =
            std::filesystem::path(ORBISK_BUILD_FONT_DIR) / FontLibrary::FileName(static_cast<FontStyle>(s));
        SCOPED_TRACE(path.string());
        auto font = Font::Load(path);
        ASSERT_TRUE(font) << font.error();
        std::ifstream in(path, std::ios::binary);
        // stb_truetype keeps a pointer into these bytes, so they must outlive info. The extra
        // parentheses stop the line from being parsed as a function declaration.
        const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                               std::istreambuf_iterator<char>());
        stbtt_fontinfo info;
        ASSERT_TRUE(stbtt_InitFont(&info, bytes.data(), 0));
        // The first factor maps one em to one pixel, so the product gives kPixelsPerEm pixels per
        // em, the same size our own call asks for.
        const float scale = stbtt_ScaleForMappingEmToPixels(&info, 1.0f) * GlyphAtlas::kPixelsPerEm;
        // The value falls from 128 at the outline to 0 at the edge of the padding. With a padding
        // of 8 it would drop 16 per pixel, so a point 3 pixels outside would read 80.
        const float perPixel = 128.0f / static_cast<float>(GlyphAtlas::kPadding);
        const auto glyphs = (*font)->Glyphs();
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            // stb_truetype returns null for a glyph without an outline, which would trip the null
            // check below.
            if (!glyphs[i].HasInk()) continue;
            const Font::DistanceField ours = (*font)->RasterizeDistanceField(
                static_cast<int>(i), GlyphAtlas::kPixelsPerEm, GlyphAtlas::kPadding);
            int w = 0, h = 0, x = 0, y = 0;
            // stb_truetype wants the glyph's index within the font file, while our own call takes
            // the slot i in the game's set.
            unsigned char* theirs = stbtt_GetGlyphSDF(&info, scale, glyphs[i].fontIndex, GlyphAtlas::kPadding,
                                                      128, perPixel, &w, &h, &x, &y);
            ASSERT_NE(theirs, nullptr);
            // The height needs no check of its own: equal bitmaps have equal length, and with
            // equal widths the heights agree too.
            EXPECT_EQ(std::vector<std::uint8_t>(theirs, theirs + w * h), ours.pixels)
                << "U+" << std::hex << static_cast<unsigned>(glyphs[i].codepoint);
            EXPECT_EQ(w, ours.width);
            EXPECT_EQ(x, ours.offsetX);
            EXPECT_EQ(y, ours.offsetY);
            // The bitmap was allocated by stb_truetype and has to be given back for each glyph;
            // the comparison above used a copy.
            stbtt_FreeSDF(theirs, nullptr);
        }
    }
}

} // namespace
} // namespace orbisk

namespace orbisk {
namespace {

// A planned atlas lays glyphs where the built one does; filled on demand and then step by step,
// it ends with the same bitmap, and tells which rows each step changed.
TEST(GlyphAtlas, APlannedAtlasFillsToTheBuiltOne) {
    FontLibrary fonts;
    ASSERT_TRUE(fonts.Preload());
    // The position in this list is the font index used below, so 1 means bold.
    const Font* list[] = {fonts.Get(FontStyle::Regular), fonts.Get(FontStyle::Bold)};
    const GlyphAtlas built = GlyphAtlas::Build(list);
    GlyphAtlas planned = GlyphAtlas::Plan(list);
    const int slot = list[1]->SlotOf(U'O');
    // A reference into the planned atlas: its coordinates are read again after rasterizing, so
    // filling a glyph must not move it.
    const GlyphAtlas::Entry& entry = planned.Lookup(1, slot);
    EXPECT_FALSE(entry.ready);
    EXPECT_EQ(entry.u0, built.Lookup(1, slot).u0);
    EXPECT_EQ(entry.v1, built.Lookup(1, slot).v1);
    // Asking for one glyph out of turn must fill it at once, before the step-by-step filling has
    // begun.
    EXPECT_TRUE(planned.Rasterize(1, slot));
    EXPECT_TRUE(planned.Lookup(1, slot).ready);
    int first = 0, end = 0;
    planned.ChangedRows(first, end);
    // Turns the coordinates back into whole rows. Rounding matters because a float just below a
    // whole row would otherwise be cut to the row before. The range is half open: end is the first
    // row after the glyph.
    EXPECT_EQ(first, static_cast<int>(std::lround(entry.v0 * static_cast<float>(planned.Height()))));
    EXPECT_EQ(end, static_cast<int>(std::lround(entry.v1 * static_cast<float>(planned.Height()))));
    planned.ClearChanged();
    EXPECT_FALSE(planned.Complete());
    // Each call does one step and returns false once nothing is left. The glyph already filled on
    // demand must neither stop the loop nor spoil the result.
    while (planned.RasterizeNext()) {
    }
    EXPECT_TRUE(planned.Complete());
    EXPECT_EQ(planned.Pixels(), built.Pixels());
}

} // namespace
} // namespace orbisk
