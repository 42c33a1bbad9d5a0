#pragma once
// The daily board's title: the day and the length it plays ("14 March · 6 letters"), in a font that fits its room.

#include <string>
#include <string_view>

#include "platform/dates.h"

namespace glimra {

/// "14 March · 6 letters": the day of the month and the month's name in the dates service's language.
std::string DayTitle(const Dates& dates, const Date& day, int length);

/// The width, in canvas units, that `text` (UTF-8) takes in the game's bold face at `fontSize`: the sum of its
/// glyphs' advances, a letter the table lacks counted as the widest one.
float BoldTextWidth(std::string_view text, float fontSize);

/// The largest font size up to `largest` (whole units, at least `smallest`) at which `text` is at most `width`
/// wide in the bold face.
float FitBoldFontSize(std::string_view text, float largest, float width, float smallest = 24);

}  // namespace glimra
