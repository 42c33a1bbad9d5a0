#pragma once
// Calendar dates of the device: a plain date value, Gregorian arithmetic on it, a small pattern formatter, and the
// dates service that knows today and the month and weekday names of the player's language.

#include <array>
#include <compare>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glimra {

class Log;

/// A day of the proleptic Gregorian calendar. Valid values have month 1..12 and day 1..DaysInMonth(year, month);
/// the arithmetic below takes valid dates only (asserted) and results within years -32767..32767.
struct Date {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    friend auto operator<=>(const Date&, const Date&) = default;
};

/// A local wall-clock time: a date and a time of day (hour 0..23, minute 0..59, second 0..59).
struct DateTime {
    Date date;
    int hour = 0;
    int minute = 0;
    int second = 0;
    friend auto operator<=>(const DateTime&, const DateTime&) = default;
};

/// True for years divisible by 4, except centuries not divisible by 400 (1900 no, 2000 yes).
bool IsLeapYear(int year);
/// 365 or 366.
int DaysInYear(int year);
/// Days in `month` (1..12) of `year`: 28..31.
int DaysInMonth(int year, int month);
/// True when the month is 1..12 and the day exists in that month.
bool IsValid(const Date& date);

/// The day's number in its year, 1-based: 1 January is 1, 31 December is 365 or 366.
int DayOfYear(const Date& date);
/// 1 January of `year` plus `dayOfYear` - 1 days. Numbers outside 1..DaysInYear(year) roll over into the
/// neighbouring years (0 is 31 December of the year before, 367 of 2024 is 1 January 2025), never clamp.
Date FromDayOfYear(int year, int dayOfYear);
/// 0 = Sunday, 1 = Monday ... 6 = Saturday.
int DayOfWeek(const Date& date);
/// The date `days` days later (earlier when negative), across months and years.
Date AddDays(const Date& date, int days);
/// The same day `months` months later (earlier when negative); a day past the end of the target month becomes its
/// last day (31 January + 1 month is 28 or 29 February).
Date AddMonths(const Date& date, int months);

/// Reads exactly "YYYY-MM-DD" (four, two and two digits, year 1..9999); empty for any other text or a day that does
/// not exist (2025-02-30).
std::optional<Date> ParseDate(std::string_view text);

/// Writes `date` by `pattern` with English names. Pattern letters, by run length:
///   yyyy year (at least 4 digits; yyy+ pads to the run), yy year mod 100 in two digits, y year mod 100;
///   M month number, MM two digits, MMM short month name, MMMM full month name;
///   d day of month, dd two digits, ddd short weekday name, dddd full weekday name;
///   H hour 0..23, HH two digits; m minute, mm two digits; s second, ss two digits.
/// Longer runs than listed use the longest form. Text inside single quotes is copied as it is ('' is one quote);
/// every other character is copied. A full month name next to a day number ("d MMMM") takes the month's "of the
/// month" form where the language has one. A date alone formats as midnight.
std::string Format(const Date& date, std::string_view pattern);
std::string Format(const DateTime& time, std::string_view pattern);

/// Which of a name's spellings to use.
enum class NameForm {
    Plain,     // the name standing alone: a calendar header, a list of months
    Genitive,  // "of the month", used after a day number; the same as Plain where the language has no such form
    Short,     // the language's usual abbreviation
};

/// The language codes the game has names for: "en", "de", "fr", "es", "it", "pt", "pl".
const std::vector<std::string>& SupportedLanguages();

/// The first supported language among locale names such as "pl_PL", "de-AT", "fr", "pt_BR.UTF-8" (compared by
/// their language part, ignoring case); "en" when none is supported or the list is empty.
std::string PickLanguage(const std::vector<std::string>& preferredLocales);

/// The dates service: today and now of the device (or a fixed today for tests and --today), and month and weekday
/// names in one language. English names are built in; other languages come from a names table (LoadNames).
class Dates {
public:
    /// `log`, when given, must outlive the service; it receives the warnings about a bad names table.
    explicit Dates(Log* log = nullptr);

    /// The local wall-clock time. While a today is set, its date is that day and its time of day is the real one.
    DateTime Now() const;
    /// The local date, or the set today.
    Date Today() const;
    /// Fixes today to `today` (must be valid); empty goes back to the device's clock.
    void SetToday(std::optional<Date> today);

    /// Reads a names table: a JSON object of language code to an object with "months" (12 strings, January first),
    /// "weekdays" (7 strings, Sunday first) and optionally "monthsGenitive", "monthsShort", "weekdaysShort" (missing
    /// forms fall back to the plain names). Replaces any table read before. Returns false, with a warning, when the
    /// text is not such an object or an entry is malformed; the entries that were well-formed are still used, and
    /// every language without one uses the built-in English names.
    bool LoadNames(std::string_view jsonText);
    /// Reads the names table that `read` gives (its text; nothing when there is none, and then English names are
    /// used) when a name is first needed, not now; LoadNames before that drops it.
    void LoadNamesOnFirstUse(std::function<std::optional<std::string>()> read);

    /// Chooses the names' language by code or locale name (as PickLanguage); unsupported codes choose "en".
    void SetLanguage(std::string code);
    /// The chosen language code, one of SupportedLanguages(); "en" at start.
    const std::string& Language() const { return language_; }

    /// The name of `month` (1..12, asserted; release builds answer empty outside it) in the chosen language.
    std::string MonthName(int month, NameForm form = NameForm::Plain) const;
    /// The name of `weekday` (0 = Sunday .. 6 = Saturday, asserted; release builds answer empty outside it) in the
    /// chosen language; Genitive is the same as Plain.
    std::string WeekdayName(int weekday, NameForm form = NameForm::Plain) const;

    /// As the free Format, with the names of the chosen language.
    std::string Format(const Date& date, std::string_view pattern) const;
    std::string Format(const DateTime& time, std::string_view pattern) const;

    /// One language's spellings, months January first, weekdays Sunday first.
    struct Names {
        std::array<std::string, 12> months, monthsGenitive, monthsShort;
        std::array<std::string, 7> weekdays, weekdaysShort;
    };

private:
    const Names& CurrentNames() const;
    // LoadNames without dropping a pending table: the table read now replaces the one before.
    bool ReadTable(std::string_view jsonText) const;

    Log* log_ = nullptr;
    std::optional<Date> today_;
    std::string language_ = "en";
    // Read on the first name asked for, once: the table comes then.
    mutable std::function<std::optional<std::string>()> pendingNames_;
    mutable std::map<std::string, Names, std::less<>> table_;
};

}  // namespace glimra
