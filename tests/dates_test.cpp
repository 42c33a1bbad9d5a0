/*
 * Checks the calendar arithmetic, pattern formatting, date parsing, translated month and weekday
 * names and language picking that platform/dates.h declares. Free functions are run against tables
 * of known answers and against a day counter kept here, NextDayByHand. Tests of names build a
 * Dates, give it a table, choose a language and then ask for names directly or through Format. The
 * shipped table is read from the source tree, and tests of refused tables hand Dates a capturing
 * log and look for warnings in it.
 */
#include "platform/dates.h"

#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/log.h"

using namespace glimra;

namespace {

// Binary mode brings the UTF-8 bytes to LoadNames unchanged. If the file cannot be opened the
// result is an empty string, which LoadNames refuses, so the ASSERT_TRUE around a load stops the
// test instead of letting it go on with English names.
std::string ShippedNames() {
    std::ifstream in(std::string(GLIMRA_SOURCE_DIR) + "/resources/locale/names.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A Log that keeps its lines, and a view of them.
struct CapturedLog {
    CapturedLog() {
        auto sink = std::make_unique<CaptureSink>();
        // The plain pointer has to be taken before the move, because `sink` is null afterwards.
        // The object stays where it is and now belongs to the log, so `lines` may be used just as
        // long as `log` lives.
        lines = sink.get();
        log = std::make_unique<Log>(std::move(sink));
    }
    std::unique_ptr<Log> log;
    CaptureSink* lines = nullptr;
};

Date LocalToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

// The day after `d`, counted by hand from the month lengths.
Date NextDayByHand(Date d) {
    // Leans on DaysInMonth, whose answers MonthLengths checks against written-out numbers. From 28
    // February 2024, 28 < 29 gives the 29th; from the 29th the comparison fails and the second
    // line moves on to 1 March.
    if (d.day < DaysInMonth(d.year, d.month)) return {d.year, d.month, d.day + 1};
    if (d.month < 12) return {d.year, d.month + 1, 1};
    return {d.year + 1, 1, 1};
}

}  // namespace

// Covers both exceptions of the rule: 1900 and 2100 divide by 100 but not by 400 and stay common,
// while 1600, 2000 and 2400 divide by 400 and are leap. Three functions are asked about each year,
// so they cannot disagree about February.
TEST(DatesCalendar, LeapYearsFollowTheGregorianRule) {
    const struct {
        int year;
        bool leap;
    } cases[] = {{1900, false}, {2000, true},  {2024, true}, {2025, false}, {2100, false}, {2400, true},
                 {1600, true},  {2023, false}, {1996, true}, {1, false},    {4, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year);
        EXPECT_EQ(IsLeapYear(c.year), c.leap);
        EXPECT_EQ(DaysInYear(c.year), c.leap ? 366 : 365);
        EXPECT_EQ(DaysInMonth(c.year, 2), c.leap ? 29 : 28);
    }
}

TEST(DatesCalendar, MonthLengths) {
    const int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int total = 0;
    for (int m = 1; m <= 12; ++m) {
        SCOPED_TRACE(m);
        EXPECT_EQ(DaysInMonth(2025, m), lengths[m - 1]);
        // February is the one month that differs in 2024, so it is left out here and caught by the
        // sum: 365 days of listed lengths, less 28, plus 29, make 366.
        if (m != 2) {
            EXPECT_EQ(DaysInMonth(2024, m), lengths[m - 1]);
        }
        total += DaysInMonth(2024, m);
    }
    EXPECT_EQ(total, 366);
}

TEST(DatesCalendar, ValidDates) {
    EXPECT_TRUE(IsValid({2024, 2, 29}));
    EXPECT_TRUE(IsValid({2025, 12, 31}));
    EXPECT_FALSE(IsValid({2025, 2, 29}));
    EXPECT_FALSE(IsValid({2025, 4, 31}));
    EXPECT_FALSE(IsValid({2025, 0, 1}));
    EXPECT_FALSE(IsValid({2025, 13, 1}));
    EXPECT_FALSE(IsValid({2025, 1, 0}));
}

// Day numbers start at 1. 5 March 2025 is 31 + 28 + 5 = 64, and 1 March moves from 60 in 2025 to
// 61 in 2024 because of the leap day. Each row is used in both directions, so the two functions
// must undo one another.
TEST(DatesCalendar, DayOfYearOfKnownDates) {
    const struct {
        Date date;
        int dayOfYear;
    } cases[] = {{{2025, 3, 5}, 64},  {{2025, 1, 1}, 1},   {{2025, 12, 31}, 365}, {{2024, 12, 31}, 366},
                 {{2024, 3, 1}, 61},  {{2025, 3, 1}, 60},  {{2000, 2, 29}, 60},   {{1900, 3, 1}, 60},
                 {{2025, 3, 14}, 73}, {{2024, 2, 29}, 60}, {{2025, 2, 1}, 32}};
    for (const auto& c : cases) {
        SCOPED_TRACE(Format(c.date, "yyyy-MM-dd"));
        EXPECT_EQ(DayOfYear(c.date), c.dayOfYear);
        EXPECT_EQ(FromDayOfYear(c.date.year, c.dayOfYear), c.date);
    }
}

// Day 0 of 2025 is the day before 1 January, 31 December 2024. That is day 366 of a leap year, so
// going 365 further back, to -365, lands on 1 January 2024. Day 730 is 365 + 365, the last day of
// 2026.
TEST(DatesCalendar, DayNumbersOutsideTheYearRollOver) {
    const struct {
        int year, dayOfYear;
        Date date;
    } cases[] = {{2025, 0, {2024, 12, 31}},
                 {2025, 366, {2026, 1, 1}},
                 {2024, 367, {2025, 1, 1}},
                 {2025, -365, {2024, 1, 1}},
                 {2025, 730, {2026, 12, 31}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << " day " << c.dayOfYear);
        EXPECT_EQ(FromDayOfYear(c.year, c.dayOfYear), c.date);
    }
}

TEST(DatesCalendar, EveryDayOfTheYearRoundTripsThroughItsNumber) {
    for (int year : {1900, 2000, 2023, 2024, 2025, 2100}) {
        SCOPED_TRACE(year);
        Date expected{year, 1, 1};
        for (int d = 1; d <= DaysInYear(year); ++d) {
            const Date date = FromDayOfYear(year, d);
            ASSERT_EQ(date, expected) << "day " << d;
            ASSERT_EQ(DayOfYear(date), d);
            expected = NextDayByHand(expected);
        }
        EXPECT_EQ(FromDayOfYear(year, DaysInYear(year)), (Date{year, 12, 31}));
    }
}

// Weekdays run from 0 for Sunday to 6 for Saturday, as 2 March 2025 (0) and the day before it (6)
// show. Dates before 1970 are included because a day count from that year would be negative there.
TEST(DatesCalendar, WeekdaysOfKnownDates) {
    const struct {
        Date date;
        int weekday;
    } cases[] = {{{2025, 3, 1}, 6},   {{2025, 3, 14}, 5}, {{2000, 1, 1}, 6},  {{1970, 1, 1}, 4},
                 {{2024, 2, 29}, 4},  {{1900, 1, 1}, 1},  {{2001, 9, 11}, 2}, {{1776, 7, 4}, 4},
                 {{2025, 12, 25}, 4}, {{2100, 3, 1}, 1},  {{2025, 3, 5}, 3},  {{2025, 3, 2}, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(Format(c.date, "yyyy-MM-dd"));
        EXPECT_EQ(DayOfWeek(c.date), c.weekday);
    }
}

TEST(DatesCalendar, NextDayAndWeekdayAdvanceTogetherOverCenturies) {
    Date d{1899, 12, 25};
    // The starting weekday comes from DayOfWeek itself, so this walk proves that weekdays advance
    // by one a day, not that they are right; WeekdaysOfKnownDates pins them to real dates. The
    // range takes in 1900 and 2100, which have no 29 February, and 2000, which has one.
    int weekday = DayOfWeek(d);
    while (d.year < 2101) {
        const Date next = AddDays(d, 1);
        // Has to be an assertion that leaves the test: if AddDays returned the same day, `d` would
        // not move on and the loop would not end.
        ASSERT_EQ(next, NextDayByHand(d)) << Format(d, "yyyy-MM-dd");
        ASSERT_LT(d, next);
        weekday = (weekday + 1) % 7;
        ASSERT_EQ(DayOfWeek(next), weekday) << Format(next, "yyyy-MM-dd");
        d = next;
    }
}

TEST(DatesCalendar, AddDaysAcrossMonthsAndYears) {
    const struct {
        Date from;
        int days;
        Date to;
    } cases[] = {
        {{2024, 12, 31}, 1, {2025, 1, 1}},     {{2025, 1, 1}, -1, {2024, 12, 31}},
        {{2024, 2, 28}, 1, {2024, 2, 29}},     {{2025, 2, 28}, 1, {2025, 3, 1}},
        {{2024, 1, 1}, 366, {2025, 1, 1}},     {{2025, 1, 1}, -366, {2024, 1, 1}},
        {{2025, 3, 14}, 0, {2025, 3, 14}},     {{2000, 1, 1}, 10000, {2027, 5, 19}},
        {{2025, 3, 14}, -1000, {2022, 6, 18}}, {{1999, 12, 31}, 9132, {2024, 12, 31}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << Format(c.from, "yyyy-MM-dd") << " + " << c.days);
        EXPECT_EQ(AddDays(c.from, c.days), c.to);
        EXPECT_EQ(AddDays(c.to, -c.days), c.from);
    }
}

// The length that counts is that of the month arrived at: 29 February 2024 plus 12 months becomes
// the 28th, but plus 48 it stays the 29th, as 2028 is a leap year. Unlike AddDays, this is not
// tested backwards, because clamping loses the day: 31 January becomes 28 February, and a month
// back from there is 28 January.
TEST(DatesCalendar, AddMonthsKeepsTheDayOrClampsToTheMonthsEnd) {
    const struct {
        Date from;
        int months;
        Date to;
    } cases[] = {
        {{2025, 1, 31}, 1, {2025, 2, 28}},    {{2024, 1, 31}, 1, {2024, 2, 29}},    {{2025, 3, 31}, -1, {2025, 2, 28}},
        {{2025, 5, 31}, 1, {2025, 6, 30}},    {{2024, 12, 15}, 1, {2025, 1, 15}},   {{2025, 1, 15}, -1, {2024, 12, 15}},
        {{2025, 1, 15}, -13, {2023, 12, 15}}, {{2024, 2, 29}, 12, {2025, 2, 28}},   {{2024, 2, 29}, 48, {2028, 2, 29}},
        {{2025, 3, 14}, 0, {2025, 3, 14}},    {{2025, 3, 14}, -27, {2022, 12, 14}}, {{2025, 12, 1}, 1, {2026, 1, 1}},
        {{2025, 3, 14}, 24, {2027, 3, 14}},   {{2025, 1, 1}, -12, {2024, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << Format(c.from, "yyyy-MM-dd") << " + " << c.months << " months");
        EXPECT_EQ(AddMonths(c.from, c.months), c.to);
    }
}

TEST(DatesCalendar, DatesOrderByYearThenMonthThenDay) {
    EXPECT_LT((Date{2024, 12, 31}), (Date{2025, 1, 1}));
    EXPECT_LT((Date{2025, 1, 31}), (Date{2025, 2, 1}));
    EXPECT_LT((Date{2025, 3, 13}), (Date{2025, 3, 14}));
    EXPECT_EQ((Date{2025, 3, 14}), (Date{2025, 3, 14}));
    EXPECT_NE((Date{2025, 3, 14}), (Date{2025, 4, 14}));
    EXPECT_LT((DateTime{{2025, 3, 14}, 23, 59, 59}), (DateTime{{2025, 3, 15}, 0, 0, 0}));
    EXPECT_LT((DateTime{{2025, 3, 14}, 9, 5, 0}), (DateTime{{2025, 3, 14}, 9, 5, 1}));
}

// The length of a run chooses the form: `d` gives 5, `dd` 05, `ddd` Wed and `dddd` Wednesday, and
// five M are read like four. Text in single quotes is copied, so `'yyyy MM'` is not replaced, and
// a doubled quote inside it stands for one quote mark. Letters with no meaning in a pattern pass
// through unquoted, as in "Wait, a bit! x".
TEST(DatesFormat, PatternLettersAndLiterals) {
    const DateTime time{{2025, 3, 5}, 14, 7, 9};
    const struct {
        const char* pattern;
        const char* text;
    } cases[] = {
        {"yyyyMMdd", "20250305"},
        {"yyyy-MM-dd", "2025-03-05"},
        {"dd", "05"},
        {"d", "5"},
        {"M", "3"},
        {"MM", "03"},
        {"MMM", "Mar"},
        {"MMMM", "March"},
        {"MMMMM", "March"},
        {"ddd", "Wed"},
        {"dddd", "Wednesday"},
        {"MMMM yyyy", "March 2025"},
        {"dddd, d MMMM yyyy", "Wednesday, 5 March 2025"},
        {"yy", "25"},
        {"HH:mm:ss", "14:07:09"},
        {"H:m:s", "14:7:9"},
        {"[yyyy/MM/dd]", "[2025/03/05]"},
        {"'Day' d", "Day 5"},
        {"'yyyy MM' yyyy", "yyyy MM 2025"},
        {"d 'o''clock'", "5 o'clock"},
        {"it'''s' d", "it's 5"},
        {"", ""},
        {"Wait, a bit! x", "Wait, a bit! x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(Format(time, c.pattern), c.text);
    }
}

TEST(DatesFormat, DatesAloneAndSmallYears) {
    EXPECT_EQ(Format(Date{2024, 12, 31}, "yyyyMMdd"), "20241231");
    EXPECT_EQ(Format(Date{2025, 3, 14}, "yyyy-MM-dd HH:mm:ss"), "2025-03-14 00:00:00");
    EXPECT_EQ(Format(Date{987, 1, 2}, "yyyy-MM-dd"), "0987-01-02");
    // Short forms write the year's last two digits as a number: 2005 leaves 5, which `yy` pads to
    // 05 and `y` does not.
    EXPECT_EQ(Format(Date{2005, 1, 2}, "yy y"), "05 5");
    EXPECT_EQ(Format(Date{10000, 1, 2}, "yyyy"), "10000");
}

TEST(DatesParse, ReadsExistingDays) {
    const struct {
        const char* text;
        Date date;
    } cases[] = {{"2025-03-14", {2025, 3, 14}},
                 {"2024-02-29", {2024, 2, 29}},
                 {"2000-02-29", {2000, 2, 29}},
                 {"0001-01-01", {1, 1, 1}},
                 {"9999-12-31", {9999, 12, 31}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto date = ParseDate(c.text);
        ASSERT_TRUE(date.has_value());
        EXPECT_EQ(*date, c.date);
    }
}

// Reading is strict: four, two and two digits joined by hyphens, nothing around them, and a day
// that exists from year 1 on. "+025-03-14", "2025--3-14" and "2025-03-+4" have the right length
// and hyphens in the right places, so they would get past a check of the layout followed by a
// number reader that accepts signs.
TEST(DatesParse, RejectsOtherTextAndImpossibleDays) {
    for (const char* text :
         {"2025-02-30",  "2025-02-29", "2100-02-29", "2025-13-01",    "2025-00-10", "2025-04-31", "2025-01-00",
          "0000-01-01",  "2025-3-14",  "2025-03-4",  "2025/03/14",    "20250314",   "",           "2025-03-14 ",
          " 2025-03-14", "2025-03-1a", "+025-03-14", "2025-03-14T00", "2025--3-14", "2025-03-+4", "abcd-ef-gh"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ParseDate(text).has_value());
    }
}

TEST(DatesParse, ReadsBackWhatTheFormatterWrites) {
    for (Date d{2024, 1, 1}; d.year == 2024; d = AddDays(d, 1)) {
        const auto back = ParseDate(Format(d, "yyyy-MM-dd"));
        ASSERT_TRUE(back.has_value()) << Format(d, "yyyy-MM-dd");
        EXPECT_EQ(*back, d);
    }
}

TEST(DatesToday, SetTodayFixesTodayAndTheDateOfNow) {
    Dates dates;
    dates.SetToday(Date{2025, 3, 14});
    EXPECT_EQ(dates.Today(), (Date{2025, 3, 14}));
    const DateTime now = dates.Now();
    EXPECT_EQ(now.date, (Date{2025, 3, 14}));
    EXPECT_GE(now.hour, 0);
    EXPECT_LE(now.hour, 23);
    EXPECT_GE(now.minute, 0);
    EXPECT_LE(now.minute, 59);
    EXPECT_GE(now.second, 0);
    EXPECT_LE(now.second, 59);

    dates.SetToday(Date{2024, 2, 29});
    EXPECT_EQ(dates.Today(), (Date{2024, 2, 29}));
}

TEST(DatesToday, WithoutASetTodayTheDeviceClockRules) {
    Dates dates;
    dates.SetToday(Date{1999, 1, 1});
    dates.SetToday(std::nullopt);
    // The two readings of the system clock have to enclose the two of `dates`; with either one
    // moved inside, a change of day could fall where neither comparison allows for it.
    const Date before = LocalToday();
    const Date today = dates.Today();
    const Date nowDate = dates.Now().date;
    const Date after = LocalToday();
    // The clock may pass midnight between the readings.
    EXPECT_TRUE(today == before || today == after);
    EXPECT_TRUE(nowDate == before || nowDate == after);
}

TEST(DatesNames, EnglishIsBuiltIn) {
    Dates dates;
    EXPECT_EQ(dates.Language(), "en");
    EXPECT_EQ(dates.MonthName(1), "January");
    EXPECT_EQ(dates.MonthName(12), "December");
    EXPECT_EQ(dates.MonthName(3, NameForm::Genitive), "March");
    EXPECT_EQ(dates.MonthName(9, NameForm::Short), "Sep");
    EXPECT_EQ(dates.WeekdayName(0), "Sunday");
    EXPECT_EQ(dates.WeekdayName(6), "Saturday");
    EXPECT_EQ(dates.WeekdayName(3, NameForm::Short), "Wed");
    // A language without a table falls back to English names.
    dates.SetLanguage("de");
    EXPECT_EQ(dates.Language(), "de");
    EXPECT_EQ(dates.MonthName(3), "March");
    EXPECT_EQ(dates.Format(Date{2025, 3, 14}, "dddd d MMMM"), "Friday 14 March");
}

TEST(DatesNames, EachLanguageOfTheShippedTable) {
    CapturedLog captured;
    Dates dates(captured.log.get());
    ASSERT_TRUE(dates.LoadNames(ShippedNames()));
    EXPECT_TRUE(captured.lines->lines.empty());
    const struct {
        const char* language;
        const char* march;
        const char* december;
        const char* sunday;
        const char* monday;
        const char* mondayShort;
    } cases[] = {
        {"en", "March", "December", "Sunday", "Monday", "Mon"},
        {"de", "März", "Dezember", "Sonntag", "Montag", "Mo"},
        {"fr", "mars", "décembre", "dimanche", "lundi", "lun."},
        {"es", "marzo", "diciembre", "domingo", "lunes", "lun"},
        {"it", "marzo", "dicembre", "domenica", "lunedì", "lun"},
        {"pt", "março", "dezembro", "domingo", "segunda-feira", "seg"},
        {"pl", "marzec", "grudzień", "niedziela", "poniedziałek", "pon."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        dates.SetLanguage(c.language);
        EXPECT_EQ(dates.Language(), c.language);
        EXPECT_EQ(dates.MonthName(3), c.march);
        EXPECT_EQ(dates.MonthName(12), c.december);
        EXPECT_EQ(dates.WeekdayName(0), c.sunday);
        EXPECT_EQ(dates.WeekdayName(1), c.monday);
        EXPECT_EQ(dates.WeekdayName(1, NameForm::Short), c.mondayShort);
        EXPECT_EQ(dates.Format(Date{2025, 3, 3}, "dddd MMMM"), std::string(c.monday) + " " + c.march);
    }
}

TEST(DatesNames, ShippedTableIsCompleteAndHasNoRepeats) {
    Dates dates;
    ASSERT_TRUE(dates.LoadNames(ShippedNames()));
    for (const auto& language : SupportedLanguages()) {
        SCOPED_TRACE(language);
        dates.SetLanguage(language);
        for (NameForm form : {NameForm::Plain, NameForm::Genitive, NameForm::Short}) {
            std::set<std::string> months, weekdays;
            for (int m = 1; m <= 12; ++m) months.insert(dates.MonthName(m, form));
            for (int w = 0; w <= 6; ++w) weekdays.insert(dates.WeekdayName(w, form));
            EXPECT_EQ(months.size(), 12u) << "a month name repeats or is missing";
            EXPECT_EQ(weekdays.size(), 7u) << "a weekday name repeats or is missing";
            // One empty name would still be a distinct entry and leave the set at 12, so it is
            // looked for separately.
            EXPECT_EQ(months.count(""), 0u);
        }
    }
}

TEST(DatesNames, PolishMonthsHaveAnOfTheMonthForm) {
    Dates dates;
    ASSERT_TRUE(dates.LoadNames(ShippedNames()));
    dates.SetLanguage("pl");
    EXPECT_EQ(dates.MonthName(3), "marzec");
    EXPECT_EQ(dates.MonthName(3, NameForm::Genitive), "marca");
    EXPECT_EQ(dates.MonthName(1, NameForm::Genitive), "stycznia");
    EXPECT_EQ(dates.MonthName(2, NameForm::Genitive), "lutego");
    EXPECT_EQ(dates.MonthName(10, NameForm::Short), "paź");
    EXPECT_EQ(dates.WeekdayName(3, NameForm::Short), "śr.");
    for (int m = 1; m <= 12; ++m) EXPECT_NE(dates.MonthName(m), dates.MonthName(m, NameForm::Genitive)) << m;
    // The formatter picks the form: after a day number the genitive, standing alone the plain name.
    EXPECT_EQ(dates.Format(Date{2025, 3, 14}, "d MMMM yyyy"), "14 marca 2025");
    EXPECT_EQ(dates.Format(Date{2025, 3, 14}, "MMMM yyyy"), "marzec 2025");
    EXPECT_EQ(dates.Format(Date{2025, 3, 14}, "dddd, dd MMMM"), "piątek, 14 marca");

    // Languages without such a form answer the plain name.
    for (const char* language : {"en", "de", "fr", "es", "it", "pt"}) {
        dates.SetLanguage(language);
        for (int m = 1; m <= 12; ++m)
            EXPECT_EQ(dates.MonthName(m, NameForm::Genitive), dates.MonthName(m)) << language << " " << m;
    }
    dates.SetLanguage("de");
    EXPECT_EQ(dates.Format(Date{2025, 3, 14}, "d. MMMM yyyy"), "14. März 2025");
}

TEST(DatesNames, MalformedTablesFallBackToEnglish) {
    // The spaces followed by `{}` are valid JSON, and LoadingAgainReplacesTheTable shows that a
    // bare `{}` is accepted, so what gets this text refused is its length, 70 * 1024 + 2 = 71682
    // bytes.
    const std::string tooLong = std::string(70 * 1024, ' ') + "{}";
    const std::string twelveMonths = R"(["a","b","c","d","e","f","g","h","i","j","k","l"])";
    const std::string sevenDays = R"(["A","B","C","D","E","F","G"])";
    // The longer rows take a good German entry and spoil one thing: a list is missing, the months
    // number eleven, the twelfth is a number or an empty string, or an optional short list has the
    // wrong type, which costs the language its good lists as well. The byte 0xE4 opens a
    // multi-byte UTF-8 sequence but is followed by a plain letter, so that row is not valid UTF-8.
    // The last row but one breaks off before its closing braces.
    const std::string cases[] = {
        "",
        "not json",
        "[]",
        "\"de\"",
        R"({"de": 5})",
        R"({"de": {"months": )" + twelveMonths + "}}",
        R"({"de": {"weekdays": )" + sevenDays + "}}",
        R"({"de": {"months": ["a","b","c","d","e","f","g","h","i","j","k"], "weekdays": )" + sevenDays + "}}",
        R"({"de": {"months": ["a","b","c","d","e","f","g","h","i","j","k",12], "weekdays": )" + sevenDays + "}}",
        R"({"de": {"months": ["a","b","c","d","e","f","g","h","i","j","k",""], "weekdays": )" + sevenDays + "}}",
        R"({"de": {"months": )" + twelveMonths + R"(, "weekdays": )" + sevenDays + R"(, "weekdaysShort": "So"}})",
        R"({"de": {"months": )" + twelveMonths + R"(, "weekdays": )" + sevenDays + R"(, "monthsShort": [1]}})",
        "{\"de\": {\"months\": [\"M\xe4rz\",\"b\",\"c\",\"d\",\"e\",\"f\",\"g\",\"h\",\"i\",\"j\",\"k\",\"l\"], "
        "\"weekdays\": " +
            sevenDays + "}}",
        R"({"de": {"months": )" + twelveMonths + R"(, "weekdays": )" + sevenDays,
        tooLong,
    };
    for (const auto& text : cases) {
        SCOPED_TRACE(text.substr(0, 120));
        CapturedLog captured;
        Dates dates(captured.log.get());
        EXPECT_FALSE(dates.LoadNames(text));
        EXPECT_TRUE(captured.lines->HasContaining(LogLevel::Warning, "Month and weekday names"));
        dates.SetLanguage("de");
        EXPECT_EQ(dates.MonthName(3), "March");
        EXPECT_EQ(dates.WeekdayName(2), "Tuesday");
    }
}

TEST(DatesNames, ABadLanguageLeavesTheOthersInPlace) {
    CapturedLog captured;
    Dates dates(captured.log.get());
    // German has one month and no weekdays and is refused; Polish has twelve and seven and is
    // kept. LoadNames returns false as soon as one offered language is bad, which does not mean
    // that nothing was loaded.
    const std::string text = R"({
        "de": {"months": ["Januar"], "weekdays": []},
        "pl": {"months": ["styczeń","luty","marzec","kwiecień","maj","czerwiec","lipiec","sierpień","wrzesień",
                          "październik","listopad","grudzień"],
               "weekdays": ["niedziela","poniedziałek","wtorek","środa","czwartek","piątek","sobota"]},
        "nl": {"months": 1}
    })";
    EXPECT_FALSE(dates.LoadNames(text));
    EXPECT_TRUE(captured.lines->HasContaining(LogLevel::Warning, "\"de\""));
    // Languages the game does not offer are not read at all.
    EXPECT_FALSE(captured.lines->HasContaining(LogLevel::Warning, "\"nl\""));
    dates.SetLanguage("pl");
    EXPECT_EQ(dates.MonthName(3), "marzec");
    // Forms the table leaves out are the plain names.
    EXPECT_EQ(dates.MonthName(3, NameForm::Genitive), "marzec");
    EXPECT_EQ(dates.MonthName(3, NameForm::Short), "marzec");
    EXPECT_EQ(dates.WeekdayName(5, NameForm::Short), "piątek");
    dates.SetLanguage("de");
    EXPECT_EQ(dates.MonthName(3), "March");
}

TEST(DatesNames, LoadingAgainReplacesTheTable) {
    Dates dates;
    ASSERT_TRUE(dates.LoadNames(ShippedNames()));
    dates.SetLanguage("fr");
    EXPECT_EQ(dates.MonthName(8), "août");
    // An empty object is a valid table with no languages. The load succeeds and drops the French
    // names, while the language stays "fr", so August is answered in English.
    EXPECT_TRUE(dates.LoadNames("{}"));
    EXPECT_EQ(dates.MonthName(8), "August");
    EXPECT_FALSE(dates.LoadNames("{"));
    EXPECT_EQ(dates.MonthName(8), "August");
}

TEST(DatesNames, ATableForFirstUseIsReadOnceWhenANameIsFirstNeeded) {
    Dates dates;
    int reads = 0;
    dates.LoadNamesOnFirstUse([&]() -> std::optional<std::string> {
        ++reads;
        return ShippedNames();
    });
    // Choosing a language and setting or reading the day need no names, so the count is still 0
    // after them. The pattern with MMMM is the first to need one.
    dates.SetLanguage("pl");
    dates.SetToday(Date{2025, 3, 14});
    EXPECT_EQ(dates.Today(), (Date{2025, 3, 14}));
    EXPECT_EQ(reads, 0) << "nothing named yet";
    EXPECT_EQ(dates.Format(Date{2025, 3, 14}, "d MMMM yyyy"), "14 marca 2025");
    EXPECT_EQ(dates.WeekdayName(5), "piątek");
    dates.SetLanguage("fr");
    EXPECT_EQ(dates.MonthName(8), "août");
    EXPECT_EQ(reads, 1);

    // None to read: English, and the source is not asked again.
    Dates missing;
    missing.LoadNamesOnFirstUse([&]() -> std::optional<std::string> {
        ++reads;
        return std::nullopt;
    });
    missing.SetLanguage("de");
    EXPECT_EQ(missing.MonthName(3), "March");
    EXPECT_EQ(missing.MonthName(3), "March");
    // One read from `dates` and one from `missing`, although `missing` was asked for a name twice:
    // that there is no table is remembered as well.
    EXPECT_EQ(reads, 2);

    // A table loaded before the first use replaces the pending one, which is never read.
    Dates loaded;
    loaded.LoadNamesOnFirstUse([&]() -> std::optional<std::string> {
        ++reads;
        return ShippedNames();
    });
    EXPECT_TRUE(loaded.LoadNames(R"({"de": {"months": ["a","b","c","d","e","f","g","h","i","j","k","l"],
                                             "weekdays": ["A","B","C","D","E","F","G"]}})"));
    loaded.SetLanguage("de");
    EXPECT_EQ(loaded.MonthName(3), "c");
    EXPECT_EQ(reads, 2);
}

// The list is walked in order up to the first supported language; English is one, so {"en_GB",
// "pl"} gives "en". A region or modifier after `_`, `-` or `@` is ignored, and so is case:
// "PT_br.UTF-8" is read as "pt". The language part must match as a whole, so "plx" is not Polish.
// "C" and the empty string are passed over, and a list with no match ends in "en".
TEST(DatesLanguage, PickLanguageTakesTheFirstSupportedLocale) {
    const struct {
        std::vector<std::string> locales;
        const char* language;
    } cases[] = {
        {{"pl_PL", "en_US"}, "pl"}, {{"de-AT"}, "de"},       {{}, "en"},
        {{"nl_NL", "fr_CA"}, "fr"}, {{"ja"}, "en"},          {{"ja", "nl"}, "en"},
        {{"PT_br.UTF-8"}, "pt"},    {{"C", "it"}, "it"},     {{"", "es"}, "es"},
        {{"it@euro"}, "it"},        {{"en_GB", "pl"}, "en"}, {{"plx", "de"}, "de"},
        {{"p", "es_MX"}, "es"},     {{"ES"}, "es"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.locales));
        EXPECT_EQ(PickLanguage(c.locales), c.language);
    }
}

TEST(DatesLanguage, SetLanguageReadsCodesLikeLocales) {
    Dates dates;
    const struct {
        const char* code;
        const char* language;
    } cases[] = {{"pl_PL", "pl"}, {"DE", "de"}, {"xx", "en"}, {"fr-CH", "fr"}, {"", "en"}, {"pt", "pt"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // Starts each row from Italian, so that an unknown or empty code has to switch to English;
        // if SetLanguage merely ignored such a code, "it" would remain and the check would fail.
        dates.SetLanguage("it");
        dates.SetLanguage(c.code);
        EXPECT_EQ(dates.Language(), c.language);
    }
}
