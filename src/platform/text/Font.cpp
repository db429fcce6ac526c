/*
 * Turns the bytes of a TrueType font into a fixed table of glyph metrics in em, and rasterises
 * single glyphs into signed distance fields on request. Load reads the file and hands over to
 * FromBytes, which fills glyphs_ and the Latin-1 lookup. After that the const methods take slots,
 * which are positions in glyphs_, and go back to stb_truetype through the font's own glyph number.
 * DistanceFieldBox and RasterizeDistanceField must agree on size and offset, because GlyphAtlas
 * reserves room by the first and copies pixels by the second.
 */
#include "platform/text/Font.h"

#include "platform/storage/AtomicFile.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace orbisk {

namespace {

// Symbols beyond Latin-1 that the game's texts use.
constexpr char32_t kExtraCodepoints[] = {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026,
                                         0x20AC, 0x2190, 0x2191, 0x2192, 0x2193, 0x2212, 0x2605, 0x2713};

} // namespace

namespace {

// Squared distance from (px, py) to the nearest point of a quadratic curve
// (x0,y0)-(x1,y1)-(x2,y2) if one of its closest candidate points is nearer than
// `best`; the candidates are stb_truetype's own (the roots of the cubic).
float NearestOnCurve(float x0, float y0, float x1, float y1, float x2, float y2, float aInv, float sx,
                     float sy, float best) {
    // With a = P1 - P0, b = P0 - 2 P1 + P2 and m = P0 - S, the vector from the pixel to the curve
    // is m + 2at + bt². It is shortest where it stands at right angles to the direction a + bt,
    // which gives the cubic (b·b)t³ + 3(a·b)t² + (2a·a + m·b)t + m·a = 0.
    const float ax = x1 - x0, ay = y1 - y0;
    const float bx = x0 - 2 * x1 + x2, by = y0 - 2 * y1 + y2;
    const float mx = x0 - sx, my = y0 - sy;
    float res[3] = {0, 0, 0};
    int num = 0;
    if (aInv == 0.0f) { // a degenerate curve: the quadratic formula
        const float a = 3 * (ax * bx + ay * by);
        const float b = 2 * (ax * ax + ay * ay) + (mx * bx + my * by);
        const float c = mx * ax + my * ay;
        // Without a square term the equation is linear; if b is zero as well there is no root, and
        // only the end point below counts.
        if (a == 0.0f) {
            if (b != 0.0f) res[num++] = -c / b;
        } else {
            const float discriminant = b * b - 4 * a * c;
            if (discriminant >= 0) {
                const float root = std::sqrt(discriminant);
                res[0] = (-b - root) / (2 * a);
                res[1] = (-b + root) / (2 * a);
                num = 2;
            }
        }
    } else {
        // The cubic divided by b·b, whose inverse the caller passes as aInv, because the solver
        // expects a leading coefficient of 1.
        const float b = 3 * (ax * bx + ay * by) * aInv;
        const float c = (2 * (ax * ax + ay * ay) + (mx * bx + my * by)) * aInv;
        const float d = (mx * ax + my * ay) * aInv;
        num = stbtt__solve_cubic(b, c, d, res);
    }
    // Only the (x0, y0) end is measured here; the other end is left to the edge that stops there.
    const float d2 = (x0 - sx) * (x0 - sx) + (y0 - sy) * (y0 - sy);
    if (d2 < best * best) best = std::sqrt(d2);
    for (int i = 0; i < num && i < 3; ++i) {
        const float t = res[i];
        // A root outside 0..1 lies on the curve's extension, not on the piece that is drawn.
        if (t < 0.0f || t > 1.0f) continue;
        const float it = 1.0f - t;
        const float px = it * it * x0 + 2 * t * it * x1 + t * t * x2;
        const float py = it * it * y0 + 2 * t * it * y1 + t * t * y2;
        const float e2 = (px - sx) * (px - sx) + (py - sy) * (py - sy);
        if (e2 < best * best) best = std::sqrt(e2);
    }
    return best;
}

// stb_truetype's signed distance field (stbtt_GetGlyphSDF) worked out with the
// same arithmetic, but with every search for the nearest edge starting at the
// field's reach instead of "infinitely far". A pixel further than the reach
// from the outline clamps to 0 or 255 either way, so no value changes; but an
// edge whose box lies beyond the reach is then never measured, and that skips
// nearly every curve for nearly every pixel: building the atlas, which every
// start of the game waits for, takes a fraction of the time.
std::vector<std::uint8_t> FastGlyphDistanceField(const stbtt_fontinfo& info, float scale, int glyph,
                                                 int padding, std::uint8_t onEdge, float pixelDistScale,
                                                 int& width, int& height, int& offsetX, int& offsetY) {
    int ix0 = 0, iy0 = 0, ix1 = 0, iy1 = 0;
    stbtt_GetGlyphBitmapBoxSubpixel(&info, glyph, scale, scale, 0.0f, 0.0f, &ix0, &iy0, &ix1, &iy1);
    // Nothing to draw: the four output references stay untouched, so the caller has to look at the
    // empty result first.
    if (ix0 == ix1 || iy0 == iy1) return {};
    // The box grows on each side: with padding 6, columns 0..20 become -6..26 and the width is 32.
    ix0 -= padding;
    iy0 -= padding;
    ix1 += padding;
    iy1 += padding;
    width = ix1 - ix0;
    height = iy1 - iy0;
    offsetX = ix0;
    offsetY = iy0;
    const float scaleX = scale, scaleY = -scale; // bitmaps run downwards

    stbtt_vertex* verts = nullptr;
    const int count = stbtt_GetGlyphShape(&info, glyph, &verts);
    const auto n = static_cast<std::size_t>(std::max(count, 0));
    // Per edge, in pixels: its end points, the control point, its box, and stb's precomputed factor.
    struct Edge {
        unsigned char type;
        float x0, y0, x1, y1, cx, cy, minX, minY, maxX, maxY, factor;
    };
    std::vector<Edge> edges(n);
    // j trails i by one, so each edge runs from vertex j to vertex i. Vertex 0 pairs with the last
    // one, but a contour opens with a move, which is neither line nor curve, and the pixel loop
    // passes over it.
    for (std::size_t i = 0, j = n > 0 ? n - 1 : 0; i < n; j = i++) {
        Edge& e = edges[i];
        e.type = verts[i].type;
        e.x0 = static_cast<float>(verts[i].x) * scaleX;
        e.y0 = static_cast<float>(verts[i].y) * scaleY;
        e.x1 = static_cast<float>(verts[j].x) * scaleX; // the previous point: where this edge starts
        e.y1 = static_cast<float>(verts[j].y) * scaleY;
        e.cx = static_cast<float>(verts[i].cx) * scaleX;
        e.cy = static_cast<float>(verts[i].cy) * scaleY;
        e.minX = std::min(e.x0, e.x1);
        e.maxX = std::max(e.x0, e.x1);
        e.minY = std::min(e.y0, e.y1);
        e.maxY = std::max(e.y0, e.y1);
        e.factor = 0;
        if (e.type == STBTT_vline) {
            const float dist = std::sqrt((e.x1 - e.x0) * (e.x1 - e.x0) + (e.y1 - e.y0) * (e.y1 - e.y0));
            // A line keeps 1 / length, which spares a square root per pixel; 0 marks a line of no
            // length, which the pixel loop skips.
            e.factor = dist == 0 ? 0.0f : 1.0f / dist;
        } else if (e.type == STBTT_vcurve) {
            const float bx = e.x0 - 2 * e.cx + e.x1, by = e.y0 - 2 * e.cy + e.y1;
            const float len2 = bx * bx + by * by;
            // A curve keeps 1 / (b·b) for NearestOnCurve, where 0 selects the branch without a
            // cubic term.
            e.factor = len2 != 0.0f ? 1.0f / len2 : 0.0f;
            // A quadratic curve stays inside the triangle of its three points, so the box must
            // take in the control point; with the end points alone, a bulging curve could be
            // skipped although it is the nearest.
            e.minX = std::min(e.minX, e.cx);
            e.maxX = std::max(e.maxX, e.cx);
            e.minY = std::min(e.minY, e.cy);
            e.maxY = std::max(e.maxY, e.cy);
        }
    }

    // Past this distance (plus a pixel) every value clamps.
    const float reach =
        static_cast<float>(std::max(255 - onEdge, static_cast<int>(onEdge))) / pixelDistScale + 1.0f;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = iy0; y < iy1; ++y)
        for (int x = ix0; x < ix1; ++x) {
            // Distances are measured from the centre of the pixel, hence the half.
            const float sx = static_cast<float>(x) + 0.5f, sy = static_cast<float>(y) + 0.5f;
            // The crossing count works on the unscaled vertices, so the point goes back to font
            // units; dividing by the negative scaleY also turns y up again.
            const int winding = stbtt__compute_crossings_x(sx / scaleX, sy / scaleY, count, verts);
            // With padding 6 the scale is 128 / 6 = 21.33 per pixel and the reach 128 / 21.33 + 1
            // = 7. A pixel that finds no edge keeps 7, and 128 ± 149 clamps to 255 inside and 0
            // outside.
            float best = reach;
            for (std::size_t i = 0; i < n; ++i) {
                const Edge& e = edges[i];
                // The box is tested against the best distance so far, so the test gets stricter
                // with each nearer edge found.
                if (sx <= e.minX - best || sx >= e.maxX + best || sy <= e.minY - best || sy >= e.maxY + best)
                    continue;
                if (e.type == STBTT_vline && e.factor != 0.0f) {
                    const float d2 = (e.x0 - sx) * (e.x0 - sx) + (e.y0 - sy) * (e.y0 - sy);
                    if (d2 < best * best) best = std::sqrt(d2);
                    // The cross product divided by the length is the distance to the endless line
                    // through both points.
                    const float dist =
                        std::fabs((e.x1 - e.x0) * (e.y0 - sy) - (e.y1 - e.y0) * (e.x0 - sx)) * e.factor;
                    if (dist < best) {
                        const float dx = e.x1 - e.x0, dy = e.y1 - e.y0;
                        const float px = e.x0 - sx, py = e.y0 - sy;
                        // t says where the perpendicular meets the line. Outside 0..1 it misses
                        // the segment, and an end point is the nearest part instead.
                        const float t = -(px * dx + py * dy) / (dx * dx + dy * dy);
                        if (t >= 0.0f && t <= 1.0f) best = dist;
                    }
                } else if (e.type == STBTT_vcurve) {
                    best = NearestOnCurve(e.x0, e.y0, e.cx, e.cy, e.x1, e.y1, e.factor, sx, sy, best);
                }
            }
            if (winding == 0) best = -best; // outside the shape
            // At padding 6 a pixel 2 outside the outline gives 128 - 42.67 = 85.33, stored as 85,
            // and one 3 inside gives 128 + 64 = 192.
            const float value = std::clamp(static_cast<float>(onEdge) + pixelDistScale * best, 0.0f, 255.0f);
            out[static_cast<std::size_t>(y - iy0) * static_cast<std::size_t>(width) +
                static_cast<std::size_t>(x - ix0)] = static_cast<std::uint8_t>(value);
        }
    // stb_truetype allocated the vertices, and the crossing test reads them up to the last pixel,
    // so they are released only here.
    stbtt_FreeShape(&info, verts);
    return out;
}

} // namespace

// Keeps stb_truetype's types out of the header. info points into the data of bytes, so bytes must
// not be resized or replaced once the font is initialised.
struct Font::Impl {
    std::vector<std::uint8_t> bytes;
    stbtt_fontinfo info{};
    float emScale = 0;
};

Font::Font() : impl_(std::make_unique<Impl>()) {}
// Defined here because destroying the unique_ptr needs the complete Impl, which the header only
// declares.
Font::~Font() = default;

tl::expected<std::unique_ptr<Font>, std::string> Font::Load(const std::filesystem::path& file) {
    auto bytes = ReadWholeFile(file);
    if (!bytes) return tl::unexpected(file.string() + ": cannot open the font");
    return FromBytes(std::move(*bytes), file.string());
}

tl::expected<std::unique_ptr<Font>, std::string> Font::FromBytes(std::vector<std::uint8_t> bytes,
                                                                 const std::string& name) {
    // The constructor is private, so std::make_unique cannot be used.
    std::unique_ptr<Font> font(new Font());
    Impl& impl = *font->impl_;
    // The bytes take their final place before stbtt_InitFont, which keeps a pointer to them.
    impl.bytes = std::move(bytes);
    // stb_truetype trusts the tables it reads; the least we check is that
    // there is a font directory before handing it the bytes.
    if (impl.bytes.size() < 12 || stbtt_GetFontOffsetForIndex(impl.bytes.data(), 0) < 0 ||
        !stbtt_InitFont(&impl.info, impl.bytes.data(), stbtt_GetFontOffsetForIndex(impl.bytes.data(), 0)))
        return tl::unexpected(name + ": not a TrueType font");
    // The factor from font units to em: in a font of 2048 units per em it is 1 / 2048, so an
    // advance of 1024 becomes 0.5.
    impl.emScale = stbtt_ScaleForMappingEmToPixels(&impl.info, 1.0f);

    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&impl.info, &ascent, &descent, &gap);
    font->ascent_ = static_cast<float>(ascent) * impl.emScale;
    font->descent_ = static_cast<float>(descent) * impl.emScale;
    // The descent is negative, so subtracting it adds the depth: 1900 - (-500) + 0 gives 2400
    // units.
    font->lineHeight_ = static_cast<float>(ascent - descent + gap) * impl.emScale;

    font->latinSlots_.assign(256, -1);
    auto add = [&](char32_t cp) {
        const int index = stbtt_FindGlyphIndex(&impl.info, static_cast<int>(cp));
        // Index 0 means that the font lacks the character. It gets no slot, so SlotOf answers with
        // '?'; the space enters the set regardless.
        if (index == 0 && cp != U' ') return;
        Glyph g;
        g.codepoint = cp;
        g.fontIndex = index;
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&impl.info, index, &advance, &bearing);
        g.advance = static_cast<float>(advance) * impl.emScale;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        // A glyph without an outline keeps its zero box; HasInk is then false and no field is made
        // for it.
        if (!stbtt_IsGlyphEmpty(&impl.info, index) &&
            stbtt_GetGlyphBox(&impl.info, index, &x0, &y0, &x1, &y1)) {
            g.x0 = static_cast<float>(x0) * impl.emScale;
            g.y0 = static_cast<float>(y0) * impl.emScale;
            g.x1 = static_cast<float>(x1) * impl.emScale;
            g.y1 = static_cast<float>(y1) * impl.emScale;
        }
        // Must come before the push_back, while size() is still the slot the new glyph will get.
        // The set has at most 95 + 96 + 16 = 207 glyphs, so a slot fits 16 bits.
        if (cp < 256) font->latinSlots_[cp] = static_cast<std::int16_t>(font->glyphs_.size());
        font->glyphs_.push_back(g);
    };
    // The control characters 0..31 and 127..159 are left out and keep -1 in latinSlots_.
    for (char32_t cp = 32; cp < 127; ++cp) add(cp);
    for (char32_t cp = 160; cp < 256; ++cp) add(cp);
    for (char32_t cp : kExtraCodepoints) add(cp);
    // '?' stands in for every missing character, so a font without it is refused and fallbackSlot_
    // is always a real slot.
    if (font->latinSlots_[U'?'] < 0) return tl::unexpected(name + ": the font has no '?' glyph");
    font->fallbackSlot_ = font->latinSlots_[U'?'];
    return font;
}

// Latin-1 is a direct lookup; beyond it the short glyph list is searched from the front.
int Font::SlotOf(char32_t codepoint) const {
    if (codepoint < 256) {
        const int slot = latinSlots_[codepoint];
        return slot >= 0 ? slot : fallbackSlot_;
    }
    for (std::size_t i = 0; i < glyphs_.size(); ++i)
        if (glyphs_[i].codepoint == codepoint) return static_cast<int>(i);
    return fallbackSlot_;
}

// Both arguments must be valid slots, as SlotOf returns them; the kerning lookup itself wants the
// font's glyph numbers.
float Font::Kerning(int leftSlot, int rightSlot) const {
    const int a = glyphs_[static_cast<std::size_t>(leftSlot)].fontIndex;
    const int b = glyphs_[static_cast<std::size_t>(rightSlot)].fontIndex;
    return static_cast<float>(stbtt_GetGlyphKernAdvance(&impl_->info, a, b)) * impl_->emScale;
}

// Repeats the box call, scale and padding of FastGlyphDistanceField, so a change to one has to be
// made to the other.
Font::DistanceField Font::DistanceFieldBox(int slot, float pixelsPerEm, int padding) const {
    DistanceField field;
    const Glyph& g = glyphs_[static_cast<std::size_t>(slot)];
    if (!g.HasInk()) return field;
    const float scale = impl_->emScale * pixelsPerEm;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBoxSubpixel(&impl_->info, g.fontIndex, scale, scale, 0.0f, 0.0f, &x0, &y0, &x1, &y1);
    // The width stays 0, by which GlyphAtlas::Plan knows to reserve no room.
    if (x0 == x1 || y0 == y1) return field;
    field.width = x1 - x0 + 2 * padding;
    field.height = y1 - y0 + 2 * padding;
    field.offsetX = x0 - padding;
    field.offsetY = y0 - padding;
    return field;
}

Font::DistanceField Font::RasterizeDistanceField(int slot, float pixelsPerEm, int padding) const {
    DistanceField field;
    const Glyph& g = glyphs_[static_cast<std::size_t>(slot)];
    if (!g.HasInk()) return field;
    // The field falls from 128 to 0 over the padding; taking at least 1 avoids a division by zero
    // when the padding is 0.
    const float onEdgePerPixel = 128.0f / static_cast<float>(std::max(padding, 1));
    field.pixels =
        FastGlyphDistanceField(impl_->info, impl_->emScale * pixelsPerEm, g.fontIndex, padding, 128,
                               onEdgePerPixel, field.width, field.height, field.offsetX, field.offsetY);
    if (field.pixels.empty()) return DistanceField{};
    return field;
}

} // namespace orbisk
