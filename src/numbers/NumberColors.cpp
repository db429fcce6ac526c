/*
 * Reads a palette from JSON into a NumberColors. ReadColor turns one array or hex string into
 * components in 0..1, and ReadNumberColors applies it to each entry. The first bad field ends the
 * read with an error, so a caller gets a complete palette or none.
 */
#include "numbers/NumberColors.h"

#include <cctype>
#include <memory>

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    // The unsigned cast is needed because tolower is undefined for negative char values.
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return 10 + c - 'a';
    return -1;
}

} // namespace

orbisk::LoadResult<orbisk::Color> ReadColor(const orbisk::JsonField& field) {
    const char* expected = "a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b] / [r, g, b, a] in 0..1";
    if (field.IsArray()) {
        auto size = field.ArraySize();
        if (!size || (*size != 3 && *size != 4)) return field.Fail(expected);
        // Alpha starts at 1, so a three-component colour comes out opaque.
        float c[4] = {0, 0, 0, 1};
        for (std::size_t i = 0; i < *size; ++i) {
            auto v = field[i].Float();
            if (!v || *v < 0 || *v > 1) return field[i].Fail("a colour component in 0..1");
            c[i] = *v;
        }
        return orbisk::Color{c[0], c[1], c[2], c[3]};
    }
    auto text = field.String();
    if (!text || (text->size() != 7 && text->size() != 9) || (*text)[0] != '#') return field.Fail(expected);
    float c[4] = {0, 0, 0, 1};
    // Seven characters hold three pairs, nine hold four. "#FF8000" gives 255, 128 and 0, stored as
    // 1, about 0.502 and 0.
    for (std::size_t i = 0; i * 2 + 1 < text->size(); ++i) {
        const int hi = HexDigit((*text)[1 + 2 * i]);
        const int lo = HexDigit((*text)[2 + 2 * i]);
        if (hi < 0 || lo < 0) return field.Fail(expected);
        c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return orbisk::Color{c[0], c[1], c[2], c[3]};
}

orbisk::LoadResult<std::unique_ptr<NumberColors>> ReadNumberColors(const orbisk::JsonField& field) {
    auto palette = std::make_unique<NumberColors>();
    ORBISK_TRY(count, field["colors"].ArraySize());
    // Number::ResetToDefaultColor falls back to entry 0, so the list needs one.
    if (count == 0) return field["colors"].Fail("at least one colour");
    for (std::size_t i = 0; i < count; ++i) {
        ORBISK_TRY(c, ReadColor(field["colors"][i]));
        palette->colors.push_back(c);
    }
    // When absent, the accents stay empty, which selects that fallback.
    if (field["levelAccents"].Present()) {
        ORBISK_TRY(accents, field["levelAccents"].ArraySize());
        for (std::size_t i = 0; i < accents; ++i) {
            ORBISK_TRY(c, ReadColor(field["levelAccents"][i]));
            palette->levelAccents.push_back(c);
        }
    }
    ORBISK_TRY(disabled, ReadColor(field["disabled"]));
    ORBISK_TRY(dollar, ReadColor(field["dollarDefault"]));
    ORBISK_TRY(multiplier, ReadColor(field["multiplierDefault"]));
    palette->disabled = disabled;
    palette->dollarDefault = dollar;
    palette->multiplierDefault = multiplier;
    return palette;
}
