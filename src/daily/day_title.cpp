/*
 * Builds the title text and finds its font size by measuring the bold width at ever smaller sizes.
 */
#include "daily/day_title.h"

#include <fmt/format.h>

#include <cmath>

#include "platform/widgets.h"

namespace glimra {

std::string DayTitle(const Dates& dates, const Date& day, int length) {
    return fmt::format("{} \u00B7 {} letters", dates.Format(day, "d MMMM"), length);
}

float BoldTextWidth(std::string_view text, float fontSize) { return TextWidth(text, fontSize, true); }

float FitBoldFontSize(std::string_view text, float largest, float width, float smallest) {
    float size = std::floor(largest);
    while (size > smallest && BoldTextWidth(text, size) > width) size -= 1;
    // Text still too wide at `smallest` is returned at that size and overflows `width`.
    return size;
}

}  // namespace glimra
