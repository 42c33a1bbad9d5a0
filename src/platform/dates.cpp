/*
 * Does calendar arithmetic, parses and formats dates, and looks up month and weekday names by
 * language. Steps of days turn a date into a count from 1 January 1970 and back, so carrying over
 * months and years is left to std::chrono. Formatting scans the pattern with a set of names: the
 * free functions pass the English ones, a Dates object those of its current language. Its names
 * come from a JSON table, parsed at once or put off until names are first needed. Lookups fall
 * back from the current language to the table's English, then to the built-in names.
 */
#include "platform/dates.h"

#include <fmt/format.h>

#include <algorithm>
#include <cassert>
#include <chrono>
#include <ctime>
#include <nlohmann/json.hpp>

#include "platform/log.h"

namespace glimra {

namespace {

namespace chr = std::chrono;

// A names table is a few kilobytes; anything far larger is not one.
constexpr size_t kMaxNamesText = 64 * 1024;

// Days since 1 January 1970, negative before it: 1 January 2000 gives 10957. The result is
// unspecified for a month outside 1 to 12, so the callers assert a valid date.
long long DayNumber(const Date& date) {
    const chr::year_month_day ymd{chr::year{date.year}, chr::month{static_cast<unsigned>(date.month)},
                                  chr::day{static_cast<unsigned>(date.day)}};
    return chr::sys_days{ymd}.time_since_epoch().count();
}

Date FromDayNumber(long long dayNumber) {
    const chr::year_month_day ymd{chr::sys_days{chr::days{dayNumber}}};
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

// Built once on first use and kept until the program ends, so the returned reference stays valid.
const Dates::Names& EnglishNames() {
    static const Dates::Names names = [] {
        Dates::Names n;
        n.months = {"January", "February", "March",     "April",   "May",      "June",
                    "July",    "August",   "September", "October", "November", "December"};
        // English month names do not change after a day number, so both forms share one list.
        n.monthsGenitive = n.months;
        n.monthsShort = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        n.weekdays = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
        n.weekdaysShort = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
        return n;
    }();
    return names;
}

// Reads one list of names. A missing optional list is left as it is, for the caller to fill from the plain names.
template <size_t N>
bool ReadList(const nlohmann::json& entry, const char* key, bool required, std::array<std::string, N>& out,
              std::string& reason) {
    const auto it = entry.find(key);
    if (it == entry.end()) {
        if (required) reason = fmt::format("\"{}\" is missing", key);
        return !required;
    }
    // The exact length keeps the loop below inside the JSON array and leaves no name blank.
    if (!it->is_array() || it->size() != N) {
        reason = fmt::format("\"{}\" is not a list of {} names", key, N);
        return false;
    }
    for (size_t i = 0; i < N; ++i) {
        const auto& name = (*it)[i];
        if (!name.is_string() || name.get_ref<const std::string&>().empty()) {
            reason = fmt::format("\"{}\" entry {} is not a name", key, i);
            return false;
        }
        out[i] = name.get_ref<const std::string&>();
    }
    return true;
}

std::optional<Dates::Names> ReadNames(const nlohmann::json& entry, std::string& reason) {
    if (!entry.is_object()) {
        reason = "not an object";
        return std::nullopt;
    }
    Dates::Names n;
    bool hasGenitive = entry.contains("monthsGenitive");
    bool hasMonthsShort = entry.contains("monthsShort");
    bool hasWeekdaysShort = entry.contains("weekdaysShort");
    // The first list that fails ends the chain, so `reason` describes that one, and the names read
    // so far are dropped with `n`.
    if (!ReadList(entry, "months", true, n.months, reason) || !ReadList(entry, "weekdays", true, n.weekdays, reason) ||
        !ReadList(entry, "monthsGenitive", false, n.monthsGenitive, reason) ||
        !ReadList(entry, "monthsShort", false, n.monthsShort, reason) ||
        !ReadList(entry, "weekdaysShort", false, n.weekdaysShort, reason))
        return std::nullopt;
    // A list that is present but malformed has already returned above, so the plain names stand in
    // for absent lists alone.
    if (!hasGenitive) n.monthsGenitive = n.months;
    if (!hasMonthsShort) n.monthsShort = n.months;
    if (!hasWeekdaysShort) n.weekdaysShort = n.weekdays;
    return n;
}

// The comparison is exact, so "EN" does not match; PickLanguage lowers the letters before asking.
bool IsSupported(std::string_view code) {
    for (const auto& s : SupportedLanguages())
        if (s == code) return true;
    return false;
}

bool IsPatternLetter(char c) { return c == 'y' || c == 'M' || c == 'd' || c == 'H' || c == 'm' || c == 's'; }

// Calls `token(letter, runLength)` for each run of one pattern letter and `literal(text)` for everything else.
template <class Token, class Literal>
void WalkPattern(std::string_view pattern, Token token, Literal literal) {
    size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        if (c == '\'') {
            // '' is a quote; 'text' is copied without its quotes; an unclosed quote runs to the end.
            if (i + 1 < pattern.size() && pattern[i + 1] == '\'') {
                literal(std::string_view("'"));
                i += 2;
                continue;
            }
            // Collects up to the closing quote, turning each doubled quote inside into one:
            // 'o''clock' gives o'clock.
            size_t end = i + 1;
            std::string text;
            while (end < pattern.size()) {
                if (pattern[end] == '\'') {
                    if (end + 1 < pattern.size() && pattern[end + 1] == '\'') {
                        text += '\'';
                        end += 2;
                        continue;
                    }
                    break;
                }
                text += pattern[end++];
            }
            // `text` dies at the end of this pass, so `literal` must use the view before it
            // returns.
            literal(std::string_view(text));
            // Skips the closing quote. Without one, `end` is the pattern's size and `i` lands one
            // past it, which ends the loop.
            i = end + 1;
            continue;
        }
        if (!IsPatternLetter(c)) {
            literal(pattern.substr(i, 1));
            ++i;
            continue;
        }
        size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c) ++run;
        token(c, run);
        i += run;
    }
}

std::string FormatWith(const DateTime& time, std::string_view pattern, const Dates::Names& names) {
    // Languages that inflect month names put the "of the month" form after a day number ("14 marca"), as a reader
    // of dates expects; the standalone form heads a calendar ("marzec 2025").
    bool hasDayNumber = false;
    // This needs its own pass because the month may come before the day, as in "MMMM d". A run of
    // three or more d is a weekday name and does not count as a day number.
    WalkPattern(
        pattern, [&](char c, size_t run) { hasDayNumber = hasDayNumber || (c == 'd' && run <= 2); },
        [](std::string_view) {});

    const Date& d = time.date;
    // Guards the name lookups, which would index outside the lists for a bad month. Such a month
    // adds no name, while "MM" still prints its number.
    const bool monthOk = d.month >= 1 && d.month <= 12;
    std::string out;
    auto number = [&](int value, size_t run) {
        // Two letters or more pad to two digits: hour 7 is 7 under "H" and 07 under "HH".
        out += run >= 2 ? fmt::format("{:02}", value) : fmt::format("{}", value);
    };
    WalkPattern(
        pattern,
        [&](char c, size_t run) {
            switch (c) {
                case 'y':
                    // Three letters or more print the whole year, padded with zeros to the run:
                    // 987 under "yyyy" gives 0987. Shorter runs print the year within its century:
                    // 2005 gives 05 under "yy" and 5 under "y". Adding 100 keeps a negative year's
                    // remainder positive, so -1 gives 99.
                    if (run >= 3)
                        out += fmt::format("{:0{}}", d.year, run);
                    else
                        number(((d.year % 100) + 100) % 100, run);
                    break;
                case 'M':
                    if (run <= 2)
                        number(d.month, run);
                    else if (monthOk)
                        out += run == 3       ? names.monthsShort[d.month - 1]
                               : hasDayNumber ? names.monthsGenitive[d.month - 1]
                                              : names.months[d.month - 1];
                    break;
                case 'd':
                    // Up to two letters give the day number, three the short weekday, more the
                    // full one. DayOfWeek asserts a valid date, so an impossible date adds no
                    // weekday here.
                    if (run <= 2)
                        number(d.day, run);
                    else if (IsValid(d))
                        out += run == 3 ? names.weekdaysShort[DayOfWeek(d)] : names.weekdays[DayOfWeek(d)];
                    break;
                case 'H':
                    number(time.hour, run);
                    break;
                case 'm':
                    number(time.minute, run);
                    break;
                case 's':
                    number(time.second, run);
                    break;
                default:
                    break;
            }
        },
        [&](std::string_view text) { out += text; });
    return out;
}

}  // namespace

// Centuries are leap years when 400 divides them: 2000 and 2024 are leap years, 1900 is not.
bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInYear(int year) { return IsLeapYear(year) ? 366 : 365; }

int DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    assert(month >= 1 && month <= 12);
    // With asserts compiled out, a bad month gets 0 instead of a read outside the table.
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool IsValid(const Date& date) {
    // The month is tested before the day, so DaysInMonth is not called with a month its assert
    // would stop on.
    return date.month >= 1 && date.month <= 12 && date.day >= 1 && date.day <= DaysInMonth(date.year, date.month);
}

int DayOfYear(const Date& date) {
    assert(IsValid(date));
    // The added one makes 1 January day 1. For 1 March 2024 the difference is 31 + 29 = 60, so the
    // answer is 61.
    return static_cast<int>(DayNumber(date) - DayNumber({date.year, 1, 1})) + 1;
}

// Undoes DayOfYear. A number outside the year runs into its neighbour: day 366 of 2025 is 1
// January 2026, and day 0 is 31 December 2024.
Date FromDayOfYear(int year, int dayOfYear) { return AddDays({year, 1, 1}, dayOfYear - 1); }

int DayOfWeek(const Date& date) {
    assert(IsValid(date));
    // c_encoding runs from 0 for Sunday to 6 for Saturday, the order of the weekday lists.
    return static_cast<int>(chr::weekday{chr::sys_days{chr::days{DayNumber(date)}}}.c_encoding());
}

Date AddDays(const Date& date, int days) {
    assert(IsValid(date));
    // Going through the day count carries over month ends: 28 February 2024 plus 2 days is 1
    // March.
    return FromDayNumber(DayNumber(date) + days);
}

Date AddMonths(const Date& date, int months) {
    assert(IsValid(date));
    // Count months from year 0 so that negative steps borrow years with floor division, not truncation.
    const long long index = static_cast<long long>(date.year) * 12 + (date.month - 1) + months;
    // One month before January 2025 has index 24300 - 1 = 24299: year 2024, remainder 11, so
    // December. Index -1 gives (-1 - 11) / 12 = -1, also with remainder 11; plain division would
    // give year 0 and a remainder of -1.
    const long long year = index >= 0 ? index / 12 : (index - 11) / 12;
    Date result{static_cast<int>(year), static_cast<int>(index - year * 12) + 1, date.day};
    // A day the new month lacks becomes its last day: 31 January 2025 plus one month is 28
    // February. Stepping back again gives 28 January, so the two steps need not cancel out.
    result.day = std::min(result.day, DaysInMonth(result.year, result.month));
    return result;
}

std::optional<Date> ParseDate(std::string_view text) {
    // The size is tested first because the indexing here and in `digits` relies on ten characters.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    auto digits = [&](size_t from, size_t count) -> std::optional<int> {
        int value = 0;
        for (size_t i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9') return std::nullopt;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    const auto year = digits(0, 4), month = digits(5, 2), day = digits(8, 2);
    // Four digits can spell year 0000, which is refused here. IsValid below then turns away dates
    // such as 2025-02-30.
    if (!year || !month || !day || *year < 1) return std::nullopt;
    const Date date{*year, *month, *day};
    if (!IsValid(date)) return std::nullopt;
    return date;
}

std::string Format(const Date& date, std::string_view pattern) { return FormatWith({date}, pattern, EnglishNames()); }

std::string Format(const DateTime& time, std::string_view pattern) { return FormatWith(time, pattern, EnglishNames()); }

const std::vector<std::string>& SupportedLanguages() {
    static const std::vector<std::string> codes = {"en", "de", "fr", "es", "it", "pt", "pl"};
    return codes;
}

std::string PickLanguage(const std::vector<std::string>& preferredLocales) {
    for (const auto& locale : preferredLocales) {
        // The language is the part before any region, encoding or variant: "pt_BR.UTF-8", "de-AT", "ca@valencia".
        std::string code;
        for (char c : locale) {
            if (c == '_' || c == '-' || c == '.' || c == '@') break;
            // Lowers ASCII letters by hand, so the result does not depend on the C locale.
            code += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        }
        // The first supported preference wins: "ca@valencia" then "pt_BR" gives "pt". An empty
        // list, or one with no supported language, ends in "en".
        if (IsSupported(code)) return code;
    }
    return "en";
}

// `log` may be null; problems then go unreported.
Dates::Dates(Log* log) : log_(log) {}

DateTime Dates::Now() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    DateTime result;
    if (localtime_r(&now, &local)) {
        // std::tm counts years from 1900 and months from 0.
        result.date = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
        result.hour = local.tm_hour;
        result.minute = local.tm_min;
        result.second = std::min(local.tm_sec, 59);  // a leap second reads as the second before it
    } else if (log_) {
        log_->Error("Dates: the device's local time could not be read; using 1 January 1970");
    }
    // A set date replaces the calendar day alone; the time of day still comes from the device's
    // clock.
    if (today_) result.date = *today_;
    return result;
}

Date Dates::Today() const { return today_ ? *today_ : Now().date; }

void Dates::SetToday(std::optional<Date> today) {
    assert(!today || IsValid(*today));
    today_ = today;
}

bool Dates::LoadNames(std::string_view jsonText) {
    // A reader still pending would replace this table at the next name lookup.
    pendingNames_ = nullptr;
    return ReadTable(jsonText);
}

bool Dates::ReadTable(std::string_view jsonText) const {
    // Cleared before any check, so a failed load leaves no names from the previous table behind.
    table_.clear();
    auto warn = [&](const std::string& message) {
        if (log_) log_->Warning(message);
    };
    if (jsonText.size() > kMaxNamesText) {
        warn(fmt::format("Month and weekday names: the table is {} bytes, more than {}; using English names",
                         jsonText.size(), kMaxNamesText));
        return false;
    }
    // The last argument turns parse exceptions off: malformed text comes back as a discarded
    // value, tested next.
    const auto json = nlohmann::json::parse(jsonText, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        warn("Month and weekday names: the table is not a JSON object; using English names");
        return false;
    }
    bool allRead = true;
    for (const auto& item : json.items()) {
        // A table may name languages the game does not offer yet; they are simply never chosen.
        if (!IsSupported(item.key())) continue;
        std::string reason;
        auto names = ReadNames(item.value(), reason);
        if (!names) {
            warn(fmt::format("Month and weekday names: language \"{}\" skipped, {}; it uses English names", item.key(),
                             reason));
            // A bad language costs its own entry; the rest are still read, but the result reports
            // the failure.
            allRead = false;
            continue;
        }
        table_.insert_or_assign(item.key(), std::move(*names));
    }
    return allRead;
}

void Dates::LoadNamesOnFirstUse(std::function<std::optional<std::string>()> read) {
    // The old names go now, although the new text is not read until CurrentNames next runs.
    table_.clear();
    pendingNames_ = std::move(read);
}

// PickLanguage reduces "de-AT" to "de" and turns an unsupported code into "en".
void Dates::SetLanguage(std::string code) { language_ = PickLanguage({std::move(code)}); }

// The reference may point into the table, so it must not be kept across a load, which clears the
// table.
const Dates::Names& Dates::CurrentNames() const {
    // The reader is taken out and the member reset before it runs, so one reader runs at most
    // once, even when it returns no text. The reset is needed because a moved-from std::function
    // may still hold something.
    if (auto read = std::move(pendingNames_)) {
        pendingNames_ = nullptr;
        if (auto text = read()) ReadTable(*text);
    }
    if (auto it = table_.find(language_); it != table_.end()) return it->second;
    if (auto it = table_.find("en"); it != table_.end()) return it->second;
    return EnglishNames();
}

std::string Dates::MonthName(int month, NameForm form) const {
    assert(month >= 1 && month <= 12);
    // Months count from 1 and the lists from 0, hence the minus one in the lookups below.
    if (month < 1 || month > 12) return {};
    const Names& names = CurrentNames();
    switch (form) {
        case NameForm::Genitive:
            return names.monthsGenitive[month - 1];
        case NameForm::Short:
            return names.monthsShort[month - 1];
        case NameForm::Plain:
            break;
    }
    return names.months[month - 1];
}

std::string Dates::WeekdayName(int weekday, NameForm form) const {
    assert(weekday >= 0 && weekday <= 6);
    if (weekday < 0 || weekday > 6) return {};
    const Names& names = CurrentNames();
    // Weekdays count from 0, so they index the lists directly. There is no genitive list for them,
    // and that form gets the plain name.
    return form == NameForm::Short ? names.weekdaysShort[weekday] : names.weekdays[weekday];
}

std::string Dates::Format(const Date& date, std::string_view pattern) const {
    // Fetching the names runs a pending reader even when the pattern holds nothing but numbers.
    return FormatWith({date}, pattern, CurrentNames());
}

std::string Dates::Format(const DateTime& time, std::string_view pattern) const {
    return FormatWith(time, pattern, CurrentNames());
}

}  // namespace glimra
