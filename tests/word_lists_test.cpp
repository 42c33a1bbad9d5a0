/*
 * Checks how a word list gets from raw text to the word of a day: splitting, judging lines,
 * loading by name through an engine's resources, and choosing an entry. SplitWordList takes lines
 * as they come, while ReadWordList tests them against a length and reports rejects to a log. The
 * KeptEmpty mode holds a rejected line's place with an empty string, so that positions still match
 * days, and WordOfDay then has to step around those gaps. CapturedLog and CountingResources let a
 * test go on watching an object after its ownership has moved on.
 */
#include "core/word_lists.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/resources.h"

using namespace glimra;

TEST(WordLists, SplitsLfAndCrlfAlikeAndDropsBlankLines) {
    EXPECT_EQ(SplitWordList("crane\nslate\n\nbrick\n"), (WordList{"crane", "slate", "brick"}));
    // The pair \r\n amounts to two line ends with a blank between them, and blanks are dropped, so
    // it needs no handling of its own. The last entry counts even without a line end.
    EXPECT_EQ(SplitWordList("crane\r\nslate\r\n\r\nbrick"), (WordList{"crane", "slate", "brick"}));
    EXPECT_TRUE(SplitWordList("\n\r\n\n").empty());
    // Entries are not trimmed: a trailing space stays. A carriage return on its own ends a line too, as a
    // line feed does (lists saved with the old Mac line ends).
    EXPECT_EQ(SplitWordList("crane \nsla\rte\nbrick\r"), (WordList{"crane ", "sla", "te", "brick"}));
    // Line ends in odd orders (\n\r and \r\r\n) only make more blanks, so the words come out the
    // same.
    EXPECT_EQ(SplitWordList("crane\n\rslate\r\r\nbrick"), (WordList{"crane", "slate", "brick"}));
}

TEST(WordLists, MatchIgnoresCaseButNotSpaces) {
    // The list holds upper case on one line and lower case on another, so the lookups below show
    // that case is ignored on both sides.
    const WordList list = SplitWordList("CRANE\nslate\nbrick \n");
    EXPECT_TRUE(ListContains(list, "crane"));
    EXPECT_TRUE(ListContains(list, "SLATE"));
    EXPECT_FALSE(ListContains(list, "brick")) << "an entry with a trailing space never matches";
    EXPECT_FALSE(ListContains(list, "cran"));
    EXPECT_FALSE(ListContains({}, "crane"));
}

TEST(WordLists, MissingResourceLeavesTheListAsItWas) {
    Engine e;
    auto resources = MakeMemoryResources();
    resources->Put("fivers", "crane\r\nslate\r\n");
    e.SetResources(std::move(resources));
    // Starts with an entry, so that a failed load which cleared or replaced the list would show.
    WordList list{"kept"};
    EXPECT_FALSE(LoadWordList("nothing_here", 5, list));
    EXPECT_EQ(list, WordList{"kept"});
    EXPECT_TRUE(LoadWordList("fivers", 5, list));
    // A successful load replaces the old content: "kept" is gone, not followed by the new words.
    EXPECT_EQ(list, (WordList{"crane", "slate"}));
    EXPECT_FALSE(LoadWordList("../fivers", 5, list)) << "resource names never leave the resource folder";
}

TEST(WordLists, LowerTrimmed) {
    // LowerTrimmed strips the line end along with the spaces, whereas Lower on the next line
    // changes case alone and keeps both spaces.
    EXPECT_EQ(LowerTrimmed("  CrAnE \r\n"), "crane");
    EXPECT_EQ(Lower(" CrAnE "), " crane ");
}

namespace {

// A log whose lines the test reads back.
struct CapturedLog {
    CapturedLog() {
        auto sink = std::make_unique<CaptureSink>();
        // The raw pointer has to be taken before the move, which leaves the local sink pointer
        // null.
        capture = sink.get();
        log = std::make_unique<Log>(std::move(sink));
    }
    // Copies out the warnings in the order they were logged and leaves out other levels, so tests
    // can compare the result as a whole.
    std::vector<std::string> Warnings() const {
        std::vector<std::string> out;
        for (const auto& line : capture->lines)
            if (line.level == LogLevel::Warning) out.push_back(line.text);
        return out;
    }
    // Not owned: the sink was handed to the log below, so read it only while that log lives.
    CaptureSink* capture = nullptr;
    std::unique_ptr<Log> log;
};

}  // namespace

TEST(WordLists, CheckedReaderDropsEveryLineThatIsNotAWordOfTheLength) {
    struct Case {
        const char* text;
        WordList removed;     // read with DroppedEntry::Removed
        WordList keptEmpty;   // read with DroppedEntry::KeptEmpty
        const char* warning;  // the one warning, or nullptr for none
    };
    // Columns count bytes from 1. The letter check comes before the length check: "crane " has six
    // characters, yet the warning names the space at column 6. A byte outside ASCII is given in
    // hex and the line is not quoted. A line end at the very end of the text opens no further
    // entry, but a blank line in the middle is one.
    const Case cases[] = {
        {"crane\nslate\n", {"crane", "slate"}, {"crane", "slate"}, nullptr},
        {"crane\rslate\r\nbrick", {"crane", "slate", "brick"}, {"crane", "slate", "brick"}, nullptr},
        {"cr\xC3\xA2ne\nslate\n",
         {"slate"},
         {"", "slate"},
         "Word list fivers, line 1: dropped, byte 0xC3 at column 3 is not a lower-case letter a to z"},
        {"slate\nCrane\n",
         {"slate"},
         {"slate", ""},
         "Word list fivers, line 2 (\"Crane\"): dropped, 'C' at column 1 is not a lower-case letter a to z"},
        {"crane \nslate",
         {"slate"},
         {"", "slate"},
         "Word list fivers, line 1 (\"crane \"): dropped, ' ' at column 6 is not a lower-case letter a to z"},
        {"cranes\r\nslate",
         {"slate"},
         {"", "slate"},
         "Word list fivers, line 1 (\"cranes\"): dropped, 6 letters where 5 are expected"},
        {"crane\n\nslate\n",
         {"crane", "slate"},
         {"crane", "", "slate"},
         "Word list fivers, line 2: dropped, the line is empty"},
        {"crane\r\rslate",
         {"crane", "slate"},
         {"crane", "", "slate"},
         "Word list fivers, line 2: dropped, the line is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        for (DroppedEntry mode : {DroppedEntry::Removed, DroppedEntry::KeptEmpty}) {
            // A new log for each mode, or the second reading would find the first one's warning as
            // well.
            CapturedLog logs;
            const WordList read = ReadWordList(c.text, "fivers", 5, *logs.log, mode);
            EXPECT_EQ(read, mode == DroppedEntry::Removed ? c.removed : c.keptEmpty);
            const auto warnings = logs.Warnings();
            if (c.warning) {
                EXPECT_EQ(warnings, std::vector<std::string>{c.warning});
            } else {
                // The streamed part runs only when the expectation fails, so front() is not called
                // on an empty vector.
                EXPECT_TRUE(warnings.empty()) << warnings.front();
            }
        }
    }
}

TEST(WordLists, AHugeLineIsDroppedWithoutBeingCopiedIntoTheLog) {
    // 1 << 20 is 1048576, the number of letters the warning must give.
    const std::string huge(1 << 20, 'a');
    CapturedLog logs;
    const WordList read = ReadWordList("crane\n" + huge + "\nslate\n", "fivers", 5, *logs.log, DroppedEntry::KeptEmpty);
    EXPECT_EQ(read, (WordList{"crane", "", "slate"}));
    // Comparing the full text proves that the warning carries the count and no part of the line.
    EXPECT_EQ(logs.Warnings(),
              std::vector<std::string>{"Word list fivers, line 2: dropped, 1048576 letters where 5 are expected"});
}

TEST(WordLists, DroppedEntriesBeyondTheFirstFiveAreCountedInOneLine) {
    std::string text;
    // The lines "1" to "12" are rejected at their first character. Five get a warning of their
    // own, and the other 12 - 5 = 7 share the closing line.
    for (int i = 1; i <= 12; ++i) text += std::to_string(i) + "\n";
    text += "crane\n";
    CapturedLog logs;
    const WordList read = ReadWordList(text, "fivers", 5, *logs.log, DroppedEntry::KeptEmpty);
    ASSERT_EQ(read.size(), 13u) << "one entry per line";
    EXPECT_EQ(read.back(), "crane");
    const auto warnings = logs.Warnings();
    // An assertion rather than an expectation, because the indexes below need the entries to be
    // there.
    ASSERT_EQ(warnings.size(), static_cast<size_t>(kToldDroppedEntries) + 1);
    EXPECT_EQ(warnings[0],
              "Word list fivers, line 1 (\"1\"): dropped, '1' at column 1 is not a lower-case letter a to z");
    EXPECT_EQ(warnings[4],
              "Word list fivers, line 5 (\"5\"): dropped, '5' at column 1 is not a lower-case letter a to z");
    EXPECT_EQ(warnings.back(), "Word list fivers: 7 more entries dropped");
}

TEST(WordLists, ABinaryFileGivesOnlyWordsAndAFewWarnings) {
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 bytes(20250314);
    std::string text(64 * 1024, '\0');
    for (char& c : text) c = static_cast<char>(bytes() & 0xFF);
    for (DroppedEntry mode : {DroppedEntry::Removed, DroppedEntry::KeptEmpty}) {
        CapturedLog logs;
        const WordList read = ReadWordList(text, "fivers", 5, *logs.log, mode);
        // An empty entry is right only where dropped lines keep their place; whatever else comes
        // back must pass the same word check.
        for (const std::string& entry : read)
            EXPECT_TRUE(entry.empty() ? mode == DroppedEntry::KeptEmpty : IsListWord(entry, 5)) << entry;
        EXPECT_LE(logs.Warnings().size(), static_cast<size_t>(kToldDroppedEntries) + 1);
    }
}

TEST(WordLists, IsListWordTakesOnlyLowerCaseAToZOfTheLength) {
    struct Case {
        const char* entry;
        size_t length;
        bool word;
    };
    // The literal with \x7F is split because a hex escape swallows the hex digits after it, and b,
    // c and d are such digits. The last row asks for 6, its length in bytes, so it fails for its
    // letters and not for its length. An empty entry is no word even at length 0.
    const Case cases[] = {{"crane", 5, true},
                          {"moon", 4, true},
                          {"crane", 4, false},
                          {"Crane", 5, false},
                          {"cr4ne", 5, false},
                          {"", 0, false},
                          {"", 5, false},
                          {"kitchen", 7, true},
                          {"a\x7F"
                           "bcd",
                           5, false},
                          {"cr\xC3\xA2ne", 6, false}};
    for (const Case& c : cases) EXPECT_EQ(IsListWord(c.entry, c.length), c.word) << c.entry << " / " << c.length;
}

TEST(WordLists, ADayWithoutAWordOfItsOwnTakesTheMiddleOne) {
    struct Case {
        WordList list;
        int day;
        const char* word;  // nullptr: no word at all
    };
    // Days count from 1, so day 1 is index 0. With five entries the middle is index 5 / 2 = 2.
    const WordList holes{"crane", "", "slate", "brick", ""};  // the middle is line 3, slate
    const Case cases[] = {
        {holes, 1, "crane"},
        {holes, 2, "slate"},
        {holes, 3, "slate"},
        {holes, 4, "brick"},
        {holes, 5, "slate"},
        {holes, 6, "slate"},
        {holes, 366, "slate"},
        {holes, 0, "slate"},
        {holes, -3, "slate"},
        // The middle line was dropped too: the first word after it, going round to the start.
        {{"crane", "brick", "", "", ""}, 3, "crane"},
        {{"crane", "brick", "", "lemon", ""}, 5, "lemon"},
        {{"", ""}, 1, nullptr},
        {{}, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "day " << c.day << " of " << c.list.size());
        const std::string* word = WordOfDay(c.list, c.day);
        if (!c.word) {
            EXPECT_EQ(word, nullptr);
        } else {
            // Stops the test before a null pointer is read on the next line.
            ASSERT_NE(word, nullptr);
            EXPECT_EQ(*word, c.word);
        }
    }
    // Counts the entries that hold a word: 3 of the 5.
    EXPECT_EQ(CountWords(holes), 3u);
}

// The committed lists must read through the checked reader whole: nothing dropped, every line a word.
TEST(WordLists, ShippedListsReadWithoutADrop) {
    struct Case {
        const char* name;
        size_t length;
    };
    const Case cases[] = {{"official_glimra_common", 5}, {"official_glimra_all", 5}, {"fourletter", 4},
                          {"five_letter_word", 5},       {"six_letter_word", 6},     {"seven_letter_word", 7},
                          {"fourletter_all", 4},         {"six_letter_all", 6},      {"seven_letter_all", 7}};
    // Reads the lists from the source tree, whose path is fixed when the test is built.
    const auto shipped = MakeFileResources(std::string(GLIMRA_SOURCE_DIR) + "/resources");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto text = shipped->LoadText(c.name);
        ASSERT_TRUE(text.has_value());
        CapturedLog logs;
        const WordList read = ReadWordList(*text, c.name, c.length, *logs.log, DroppedEntry::KeptEmpty);
        EXPECT_TRUE(logs.Warnings().empty()) << logs.Warnings().front();
        // SplitWordList leaves out blank lines while KeptEmpty would hold them as "", so equal
        // results also mean the list has no blank line inside.
        EXPECT_EQ(read, SplitWordList(*text));
    }
}

// Resources that count how often each text is read.
class CountingResources : public MemoryResources {
public:
    std::optional<std::string> LoadText(const std::string& name) const override {
        // Counts before the lookup, so a request for a missing name counts too.
        ++reads[name];
        return MemoryResources::LoadText(name);
    }
    // Mutable because LoadText is const and still has to count.
    mutable std::map<std::string, int> reads;
};

TEST(WordLists, EachListIsReadOnceUntilTheResourcesChange) {
    {
        Engine e;
        auto owned = std::make_unique<CountingResources>();
        // Kept for reading the counts after the engine takes ownership; valid while the engine
        // holds these resources.
        CountingResources* resources = owned.get();
        resources->Put("fivers", "crane\nslate\n");
        e.SetResources(std::move(owned));
        WordList first, second, missing;
        EXPECT_TRUE(LoadWordList("fivers", 5, first));
        EXPECT_TRUE(LoadWordList("fivers", 5, second));
        EXPECT_FALSE(LoadWordList("none", 5, missing));
        EXPECT_FALSE(LoadWordList("none", 5, missing));
        EXPECT_EQ(second, (WordList{"crane", "slate"}));
        EXPECT_EQ(resources->reads["fivers"], 1) << "the second board or visit takes the list already read";
        EXPECT_EQ(resources->reads["none"], 1) << "a missing list is not looked for again";
        // New texts are read again.
        resources->Put("fivers", "brick\n");
        EXPECT_TRUE(LoadWordList("fivers", 5, first));
        EXPECT_EQ(first, WordList{"brick"});
    }
    // The next engine's resources never see the last one's lists.
    Engine other;
    auto otherResources = MakeMemoryResources();
    // The name used before with a new word, so a list left over from the first engine would show
    // as "brick".
    otherResources->Put("fivers", "lemon\n");
    other.SetResources(std::move(otherResources));
    WordList list;
    EXPECT_TRUE(LoadWordList("fivers", 5, list));
    EXPECT_EQ(list, WordList{"lemon"});
}
