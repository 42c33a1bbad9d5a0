/*
 * Checks how word meanings are read from tab-separated text, looked up, turned into one line and
 * fitted to a label. FindMeaning is given no engine, so a test first builds an Engine and sets its
 * resources, then looks words up, and lastly reads the warnings that the engine's log captured.
 * The first group of tests feeds small texts from memory, where the expected fields and warnings
 * are known exactly. The shipped tests read the real resource folder, partly through FindMeaning
 * and partly as raw bytes, since the reader drops malformed lines and could hide them. The last
 * test lays meanings out in labels of fixed sizes.
 */
#include "core/meanings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/scene_kit.h"
#include "core/word_lists.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/widgets.h"

using namespace glimra;

namespace {

// The longest definition a win panel's one line is laid out for, in characters.
constexpr size_t kLongestDefinition = 90;

// Copies the texts in the order they were logged, so the last element is the latest warning. Call
// it after the lookups, because the copy does not follow later log lines.
std::vector<std::string> Warnings(Engine& e) {
    std::vector<std::string> out;
    for (const auto& line : e.logCapture()->lines)
        if (line.level == LogLevel::Warning) out.push_back(line.text);
    return out;
}

// An engine whose resources hold only the meanings text given.
struct MeaningsEngine {
    // The text is put in before the resources are handed over, since the move leaves this
    // constructor without a pointer to them. Keep the object in a named variable for as long as
    // the test looks words up.
    explicit MeaningsEngine(std::string text) {
        auto resources = MakeMemoryResources();
        resources->Put("meanings", std::move(text));
        e.SetResources(std::move(resources));
    }
    Engine e;
};

// Resources that count how often each text is read.
class CountingResources : public MemoryResources {
public:
    // Counts the attempt before passing it on, so a read that finds nothing is counted too.
    std::optional<std::string> LoadText(const std::string& name) const override {
        ++reads[name];
        return MemoryResources::LoadText(name);
    }
    // Mutable because LoadText is const and still has to count.
    mutable std::map<std::string, int> reads;
};

std::string ReadFile(const std::string& path) {
    // Binary mode keeps the bytes as they are on disk. In text mode some platforms would turn CR
    // LF into LF, and the control byte check would miss the CR.
    std::ifstream in(path, std::ios::binary);
    // This does not stop the caller: an unreadable file fails the test here and then comes back as
    // an empty string.
    EXPECT_TRUE(in) << "cannot read " << path;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string ShippedResources() { return std::string(GLIMRA_SOURCE_DIR) + "/resources"; }

// UTF-8 characters: every byte but the continuation bytes starts one.
size_t Characters(const std::string& text) {
    size_t n = 0;
    // The mask keeps a byte's top two bits, which are 10 in a continuation byte. For é, stored as
    // C3 A9, C3 gives C0 and counts, A9 gives 80 and does not, so the result is 1.
    for (char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

}  // namespace

TEST(Meanings, LookUpIgnoresTheCaseOfTheWordAndOfTheFile) {
    MeaningsEngine m(
        "crane\tnoun\ta large long-necked wading bird\n"
        "Slate\tnoun\ta thin plate of rock used for roofing\n"
        "geese\tnoun\tlarge web-footed birds\tgoose\n");
    for (const char* word : {"crane", "CRANE", "Crane", "cRaNe"}) {
        const auto meaning = FindMeaning(word);
        // ASSERT rather than EXPECT, because the next lines dereference the result and must not
        // run on an empty one.
        ASSERT_TRUE(meaning) << word;
        EXPECT_EQ(meaning->partOfSpeech, "noun");
        EXPECT_EQ(meaning->definition, "a large long-necked wading bird");
        EXPECT_EQ(meaning->baseForm, "");
    }
    ASSERT_TRUE(FindMeaning("slate"));
    EXPECT_EQ(FindMeaning("SLATE")->definition, "a thin plate of rock used for roofing");
    ASSERT_TRUE(FindMeaning("Geese"));
    EXPECT_EQ(FindMeaning("Geese")->baseForm, "goose");
    EXPECT_FALSE(FindMeaning("goose")) << "a base form has no line of its own here";
    // A prefix of a listed word is no match; the whole word has to agree.
    EXPECT_FALSE(FindMeaning("cran"));
    EXPECT_FALSE(FindMeaning(""));
    EXPECT_TRUE(Warnings(m.e).empty());
}

// Each case sets its bad line between two good ones, so the test sees both that earlier entries
// survive and that reading goes on afterwards. The bad line must yield exactly one warning,
// carrying its line number and the reason.
TEST(Meanings, MalformedLineIsSkippedWithAWarningAndTheRestRead) {
    struct Case {
        const char* name;
        std::string line;
        const char* told;  // part of the warning
    };
    const std::vector<Case> cases = {
        {"no tab at all", "brick noun a block of clay", "1 fields"},
        {"one tab only", "brick\tnoun a block of clay", "2 fields"},
        {"too many fields", "brick\tnoun\ta block\tbase\textra", "5 fields"},
        {"empty definition", "brick\tnoun\t", "definition is empty"},
        {"blank definition", "brick\tnoun\t   ", "definition is empty"},
        {"unknown part of speech", "brick\tthing\ta block of clay", "part of speech"},
        {"part of speech in capitals", "brick\tNOUN\ta block of clay", "part of speech"},
        {"empty word", "\tnoun\ta block of clay", "word"},
        {"word with a space", "br ick\tnoun\ta block of clay", "word"},
        {"base form not a word", "brick\tnoun\ta block of clay\tbr1ck", "base form"},
        {"control character", std::string("brick\tnoun\ta block\x07 of clay"), "control character"},
        {"same word again", "crane\tverb\tstretch the neck", "earlier line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine for each case starts with its own log, so the one warning counted below
        // belongs to this case.
        MeaningsEngine m("crane\tnoun\ta large wading bird\n" + c.line + "\nslate\tnoun\ta thin plate of rock\n");
        EXPECT_FALSE(FindMeaning("brick"));
        ASSERT_TRUE(FindMeaning("crane"));
        EXPECT_EQ(FindMeaning("crane")->partOfSpeech, "noun") << "the first line of a word holds";
        ASSERT_TRUE(FindMeaning("slate")) << "the line after the bad one is still read";
        const std::vector<std::string> warnings = Warnings(m.e);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("line 2"), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(c.told), std::string::npos) << warnings[0];
    }
}

// Beyond a limit, dropped lines are summed up in one closing warning instead of being told one by
// one. The good line comes last, to show that reaching the limit does not end the reading.
TEST(Meanings, ManyBadLinesAreToldInFewWarnings) {
    std::string text;
    for (int i = 0; i < 40; ++i) text += "junk line\n";
    text += "crane\tnoun\ta large wading bird\n";
    MeaningsEngine m(text);
    EXPECT_TRUE(FindMeaning("crane"));
    const std::vector<std::string> warnings = Warnings(m.e);
    ASSERT_EQ(warnings.size(), static_cast<size_t>(kToldDroppedEntries) + 1);
    // The number is the 40 bad lines less those told singly, so the text fits a
    // kToldDroppedEntries of 5 and has to change along with that constant or the loop count.
    EXPECT_NE(warnings.back().find("35 more"), std::string::npos) << warnings.back();
}

TEST(Meanings, CommentsAndBlankLinesAreNoMeaningsAndNoFaults) {
    // Without its # the last line would be a valid entry of three fields, so finding neither
    // spelling shows that the mark takes out the whole line.
    MeaningsEngine m("# built from a dictionary\n\ncrane\tnoun\ta large wading bird\n\n#slate\tnoun\trock\n");
    EXPECT_TRUE(FindMeaning("crane"));
    EXPECT_FALSE(FindMeaning("#slate"));
    EXPECT_FALSE(FindMeaning("slate"));
    EXPECT_TRUE(Warnings(m.e).empty());
}

TEST(Meanings, CrLfAndLoneCrLineEndsLeaveNoCarriageReturnInAField) {
    // The CR LF lines end once in a definition and once in a base form, the two fields where a
    // stray CR could stick. The lone CR must split slate from brick; otherwise both would run
    // together into one line of five fields.
    MeaningsEngine m(
        "crane\tnoun\ta large wading bird\r\n"
        "geese\tnoun\tlarge web-footed birds\tgoose\r\n"
        "slate\tnoun\ta thin plate of rock\r"
        "brick\tnoun\ta block of clay");
    ASSERT_TRUE(FindMeaning("crane"));
    EXPECT_EQ(FindMeaning("crane")->definition, "a large wading bird");
    ASSERT_TRUE(FindMeaning("geese"));
    EXPECT_EQ(FindMeaning("geese")->baseForm, "goose");
    ASSERT_TRUE(FindMeaning("slate"));
    EXPECT_EQ(FindMeaning("slate")->definition, "a thin plate of rock");
    ASSERT_TRUE(FindMeaning("brick")) << "a last line without a line end";
    EXPECT_EQ(FindMeaning("brick")->definition, "a block of clay");
    EXPECT_TRUE(Warnings(m.e).empty());
}

TEST(Meanings, MissingResourceMeansNoMeaningsAndOneWarning) {
    Engine e;
    e.SetResources(MakeMemoryResources());
    // Three lookups, one of them a repeat, must leave a single warning, so a failed read may not
    // be reported again on each call.
    EXPECT_FALSE(FindMeaning("crane"));
    EXPECT_FALSE(FindMeaning("slate"));
    EXPECT_FALSE(FindMeaning("crane"));
    const std::vector<std::string> warnings = Warnings(e);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("meanings"), std::string::npos) << warnings[0];
}

TEST(Meanings, TheResourceIsReadOnceUntilTheResourcesChange) {
    {
        // The inner block destroys this engine before the next one is made, so the second half
        // tests that nothing carries over between engines.
        Engine e;
        auto owned = std::make_unique<CountingResources>();
        // Ownership moves to the engine below, so this plain pointer is kept to reach the counter
        // and change the text. It must not be used after the engine is gone.
        CountingResources* resources = owned.get();
        resources->Put("meanings", "crane\tnoun\ta large wading bird\n");
        e.SetResources(std::move(owned));
        EXPECT_TRUE(FindMeaning("crane"));
        EXPECT_FALSE(FindMeaning("slate"));
        EXPECT_TRUE(FindMeaning("crane"));
        // Two hits and a miss cost one read: a word that is not found does not send the lookup
        // back to the resource.
        EXPECT_EQ(resources->reads["meanings"], 1);
        // Changes the text in resources already in use, without another SetResources. The next
        // lookup must notice, and the new text replaces the old one rather than adding to it, so
        // crane is gone.
        resources->Put("meanings", "slate\tnoun\ta thin plate of rock\n");
        EXPECT_TRUE(FindMeaning("slate")) << "new texts are read again";
        EXPECT_FALSE(FindMeaning("crane"));
        EXPECT_EQ(resources->reads["meanings"], 2);
    }
    // The next engine's resources never see the last one's meanings.
    Engine other;
    auto otherResources = MakeMemoryResources();
    otherResources->Put("meanings", "lemon\tnoun\ta yellow citrus fruit\n");
    other.SetResources(std::move(otherResources));
    EXPECT_TRUE(FindMeaning("lemon"));
    EXPECT_FALSE(FindMeaning("slate"));
}

TEST(Meanings, MeaningLineShowsThePartOfSpeechAndTheBaseForm) {
    struct Case {
        WordMeaning meaning;
        const char* line;
    };
    // The initializers follow the field order: part of speech, definition, base form. An empty
    // base form drops the whole "(form of ...)" part. No engine is needed, as the line is built
    // from the meaning alone.
    const std::vector<Case> cases = {
        {{"noun", "a large long-necked wading bird", ""}, "noun: a large long-necked wading bird"},
        {{"noun", "a large long-necked wading bird", "crane"}, "noun (form of crane): a large long-necked wading bird"},
        {{"verb", "move fast", "speed"}, "verb (form of speed): move fast"},
        {{"adjective", "not thin", ""}, "adjective: not thin"},
    };
    for (const Case& c : cases) EXPECT_EQ(MeaningLine(c.meaning), c.line);
}

// The shipped file, read the way the game reads it.

TEST(ShippedMeanings, EveryDailyWordHasAMeaning) {
    Engine e;
    e.SetResources(MakeFileResources(ShippedResources()));
    const std::vector<std::pair<const char*, size_t>> lists = {
        {"fourletter", 4}, {"five_letter_word", 5}, {"six_letter_word", 6}, {"seven_letter_word", 7}};
    for (const auto& [name, length] : lists) {
        const WordList days = LoadDayList(name, length);
        // Checked first, so that a short or empty list cannot pass merely for having few words to
        // look up.
        ASSERT_EQ(CountWords(days), 365u) << name;
        // Missing words are gathered and reported together, so one run names all the gaps of a
        // list.
        std::vector<std::string> without;
        for (const std::string& word : days)
            if (!FindMeaning(word)) without.push_back(word);
        EXPECT_TRUE(without.empty()) << name << ": no meaning for " << ::testing::PrintToString(without);
    }
    // Stands after the loops so that the log already holds whatever the lookups reported. Warnings
    // from loading the day lists would fail it too.
    EXPECT_TRUE(Warnings(e).empty()) << "the shipped file reads without a fault: "
                                     << ::testing::PrintToString(Warnings(e));
}

TEST(ShippedMeanings, EveryLineFitsOneLabelLine) {
    const std::string text = ReadFile(ShippedResources() + "/meanings.txt");
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    std::istringstream lines(text);
    std::string line;
    size_t number = 0, meanings = 0;
    while (std::getline(lines, line)) {
        ++number;
        // Runs before comment lines are skipped, so they are checked as well. Tab is the one
        // control byte let through, a CR fails, and UTF-8 bytes from 0x80 up pass.
        for (char c : line) {
            const auto byte = static_cast<unsigned char>(c);
            EXPECT_FALSE((byte < 0x20 && c != '\t') || byte == 0x7f) << "line " << number << " holds a control byte";
        }
        if (line.empty() || line[0] == '#') continue;
        ++meanings;
        const size_t first = line.find('\t');
        // With no tab at all, first is npos and first + 1 wraps to 0, so this search also finds
        // nothing and the ASSERT below catches both a missing first and a missing second tab.
        const size_t second = line.find('\t', first + 1);
        ASSERT_NE(second, std::string::npos) << "line " << number;
        // The definition runs to the third tab, or to the line's end. In "geese, noun, birds,
        // goose" joined by tabs, the tabs stand at 5, 10 and 16, giving substr(11, 5), "birds".
        // Without a third tab the count becomes huge and substr clips it to the line.
        const std::string definition = line.substr(second + 1, line.find('\t', second + 1) - second - 1);
        EXPECT_LE(Characters(definition), kLongestDefinition) << "line " << number << ": " << definition;
        EXPECT_FALSE(definition.empty()) << "line " << number;
    }
    EXPECT_GE(meanings, 4u * 365u) << "at least the daily words of the four lengths";
}

namespace {

// The word's regular plurals, and the word itself.
std::vector<std::string> Forms(const std::string& word) {
    // Endings are added without regard to spelling: berry gives berry, berrys, berryes and
    // berries. Forms that are no words do no harm, as they are only compared with words in use.
    // Irregular plurals are not built here; they are reached through the base form field.
    std::vector<std::string> forms = {word, word + "s", word + "es"};
    if (!word.empty() && word.back() == 'y') forms.push_back(word.substr(0, word.size() - 1) + "ies");
    return forms;
}

// The definition's words, lower-case, leaving out a word quoted as a word (`slowly').
std::vector<std::string> WordsUsed(const std::string& definition) {
    std::vector<std::string> words;
    std::string current;
    bool quoted = false;
    // The added space ends the last word, which would otherwise never be pushed.
    for (char c : definition + " ") {
        // From the backtick to the closing apostrophe no letters are gathered, so "`slowly' is
        // used" gives "is" and "used". An apostrophe outside such a quote just splits a word:
        // "bird's" gives "bird" and "s".
        if (c == '`') quoted = true;
        if (c == '\'' && quoted) {
            quoted = false;
            current.clear();
            continue;
        }
        if (!quoted && std::isalpha(static_cast<unsigned char>(c))) {
            // The casts matter because isalpha and tolower are undefined for negative values,
            // which bytes of UTF-8 text can be where char is signed.
            current += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else if (!current.empty()) {
            words.push_back(current);
            current.clear();
        }
    }
    return words;
}

}  // namespace

TEST(ShippedMeanings, NoDefinitionExplainsItsWordByTheWordItself) {
    const std::string text = ReadFile(ShippedResources() + "/meanings.txt");
    std::istringstream lines(text);
    std::string line;
    std::vector<std::string> circular;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        std::istringstream parts(line);
        // A trailing empty field is not delivered by getline, so a line ending in its second tab
        // yields two fields and fails the ASSERT below.
        for (std::string field; std::getline(parts, field, '\t');) fields.push_back(field);
        ASSERT_GE(fields.size(), 3u) << line;
        std::vector<std::string> forms = Forms(fields[0]);
        // An inflected word may not be explained by its base form either: for geese, a definition
        // using "goose" counts as circular.
        if (fields.size() > 3)
            for (const std::string& form : Forms(fields[3])) forms.push_back(form);
        // A line is added once per offending word, so it can be listed more than once.
        for (const std::string& used : WordsUsed(fields[2]))
            if (std::find(forms.begin(), forms.end(), used) != forms.end()) circular.push_back(line);
    }
    EXPECT_TRUE(circular.empty()) << ::testing::PrintToString(circular);
}

TEST(ShippedMeanings, WordsWhoseFirstSensesReadBadlyTakeOneThatDefinesThem) {
    Engine e;
    e.SetResources(MakeFileResources(ShippedResources()));
    struct Case {
        const char* word;
        const char* holds;  // a word the definition must use
    };
    const std::vector<Case> cases = {
        {"peach", "fruit"},   // not the tree's "cultivated in temperate regions"
        {"cedar", "tree"},    // not "trees ... that resemble cedars"
        {"teeth", "jaws"},    // not "the arrangement of teeth"
        {"slowly", "speed"},  // a usage note may quote the word
    };
    for (const Case& c : cases) {
        const auto meaning = FindMeaning(c.word);
        ASSERT_TRUE(meaning) << c.word;
        // Whole words are compared, so "trees" would not satisfy "tree", and a word inside a quote
        // does not count.
        const std::vector<std::string> used = WordsUsed(meaning->definition);
        EXPECT_NE(std::find(used.begin(), used.end(), c.holds), used.end()) << c.word << ": " << meaning->definition;
    }
}

namespace {

// A meaning shown on a card or a reopened day: wrapped to its label's width and drawn smaller when its lines do not
// fit the label's height, and cut short at a word, with an ellipsis, only when even the least size does not hold it.
TEST(MeaningOnScreen, WrapsShrinksAndOnlyThenCutsToFitItsLabel) {
    Engine engine;
    GameObject* root = engine.sceneRoot();
    struct Case {
        const char* what;
        Vec2 room;
        float fontSize;
        std::string meaning;
        bool cut;
    };
    const std::string longOne =
        "adjective: full of or characterized by loud and nonmusical sounds, as a busy street is at night";
    // Gives "word0 word1 ... word39 end", 273 characters, meant to overflow the small label even
    // at the least size.
    std::string endless;
    for (int i = 0; i < 40; ++i) endless += "word" + std::to_string(i) + " ";
    endless += "end";
    const Case cases[] = {
        {"a short meaning on a card", {900, 96}, 32, "noun: a cat", false},
        {"a long meaning on a card", {900, 96}, 32, longOne, false},
        {"a long meaning on the reopened day", {1000, 54}, 26, longOne, false},
        {"a meaning longer than any room", {1000, 54}, 26, endless, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* o = Placed(root, "WordMeaning", {0.5f, 0.5f}, c.room);
        Text* label = AddLabel<Text>(o, "", c.fontSize, Color::Black(), false);
        kit::ShowMeaningText(label, c.meaning);
        std::string lines;
        // Asks the label for the size and line breaks it would draw with, so the checks below
        // measure the layout and not just the stored text.
        const float size = label->DrawnFontSize(label->ShownText(), c.room, &lines);
        EXPECT_LE(TextWidth(lines, size, false), c.room.x);
        // The first line takes the font size, and each further one takes the size times
        // kLineHeight. Two lines at 26 need 26 + 26 * kLineHeight, which has to stay within 54.
        EXPECT_LE(size * (1 + (LineCount(lines) - 1) * kLineHeight), c.room.y) << lines;
        EXPECT_GE(size, kit::kLeastMeaningFontSize);
        if (c.cut) {
            EXPECT_TRUE(label->text.ends_with("\u2026")) << label->text;
            // The ellipsis is three bytes in UTF-8, hence the 3. Searching with rfind from
            // position 0 can match only at the start, so what remains must be a prefix of the full
            // meaning.
            EXPECT_EQ(c.meaning.rfind(label->text.substr(0, label->text.size() - 3), 0), 0u) << "its first words";
        } else {
            EXPECT_EQ(label->text, c.meaning) << "all of it";
        }
    }
}

}  // namespace
