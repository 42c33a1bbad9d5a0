#include "daily/day_title.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>

namespace glimra {

namespace {

// Advances of the bold face (resources/fonts/DejaVuSans-Bold.ttf) in thousandths of the font size, for the
// characters 32 to 126.
constexpr int16_t kAscii[95] = {
    348,  456, 521, 838, 696, 1002, 872, 306,  457, 457, 523, 838, 380, 415,  380, 365,  //
    696,  696, 696, 696, 696, 696,  696, 696,  696, 696, 400, 400, 838, 838,  838, 580,  //
    1000, 774, 762, 734, 830, 683,  683, 821,  837, 372, 372, 775, 637, 995,  837, 850,  //
    733,  850, 770, 720, 682, 812,  774, 1103, 771, 724, 725, 457, 365, 457,  838, 500,  //
    500,  675, 716, 593, 716, 678,  435, 716,  712, 343, 343, 665, 343, 1042, 712, 687,  //
    716,  716, 493, 595, 478, 712,  652, 924,  645, 652, 582, 712, 365, 712,  838,
};
// Characters beyond ASCII that month names use take the advance of their plain letter; these differ.
struct Wide {
    char32_t c;
    int16_t advance;
};
constexpr Wide kOthers[] = {{0xB7, 380}, {0xE4, 675},  {0xE7, 593},  {0xE9, 678},
                            {0xFB, 712}, {0x144, 712}, {0x15B, 595}, {0x17A, 582}};
// What a character the table lacks is counted as: the widest advance a month's letter can have.
constexpr int kUnknown = 1103;

// The next code point of `text` from `i` (which moves past it); a malformed byte counts as one unknown character.
char32_t NextCodePoint(std::string_view text, size_t& i) {
    const auto b = static_cast<unsigned char>(text[i++]);
    if (b < 0x80) return b;
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    char32_t c = b & (0x3F >> extra);
    for (; extra > 0; --extra) {
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 0xFFFD;
        c = (c << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    }
    return c;
}

int Advance(char32_t c) {
    if (c >= 32 && c < 127) return kAscii[c - 32];
    for (const Wide& w : kOthers)
        if (w.c == c) return w.advance;
    return kUnknown;
}

}  // namespace

std::string DayTitle(const Dates& dates, const Date& day, int length) {
    return fmt::format("{} \u00B7 {} letters", dates.Format(day, "d MMMM"), length);
}

float BoldTextWidth(std::string_view text, float fontSize) {
    long total = 0;
    for (size_t i = 0; i < text.size();) total += Advance(NextCodePoint(text, i));
    return static_cast<float>(total) * fontSize / 1000.0f;
}

float FitBoldFontSize(std::string_view text, float largest, float width, float smallest) {
    float size = std::floor(largest);
    while (size > smallest && BoldTextWidth(text, size) > width) size -= 1;
    return size;
}

}  // namespace glimra
