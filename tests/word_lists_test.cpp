#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "core/word_lists.h"
#include "platform/engine.h"

using namespace glimra;

TEST(WordLists, SplitsLfAndCrlfAlikeAndDropsBlankLines) {
    EXPECT_EQ(SplitWordList("crane\nslate\n\nbrick\n"), (WordList{"crane", "slate", "brick"}));
    EXPECT_EQ(SplitWordList("crane\r\nslate\r\n\r\nbrick"), (WordList{"crane", "slate", "brick"}));
    EXPECT_TRUE(SplitWordList("\n\r\n\n").empty());
    // Entries are not trimmed: a trailing space, or a carriage return not before a line feed, stays.
    EXPECT_EQ(SplitWordList("crane \nsla\rte\nbrick\r"), (WordList{"crane ", "sla\rte", "brick\r"}));
}

TEST(WordLists, MatchIgnoresCaseButNotSpaces) {
    const WordList list = SplitWordList("CRANE\nslate\nbrick \n");
    EXPECT_TRUE(ListContains(list, "crane"));
    EXPECT_TRUE(ListContains(list, "SLATE"));
    EXPECT_FALSE(ListContains(list, "brick")) << "an entry with a trailing space never matches";
    EXPECT_FALSE(ListContains(list, "cran"));
    EXPECT_FALSE(ListContains({}, "crane"));
}

TEST(WordLists, MissingResourceLeavesTheListAsItWas) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(testing::TempDir()) / ("glimra_wordlists_" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "fivers.txt") << "crane\r\nslate\r\n";
    Engine e;
    e.SetResources(std::make_unique<Resources>(dir.string()));
    WordList list{"kept"};
    EXPECT_FALSE(LoadWordList("nothing_here", list));
    EXPECT_EQ(list, WordList{"kept"});
    EXPECT_TRUE(LoadWordList("fivers", list));
    EXPECT_EQ(list, (WordList{"crane", "slate"}));
    EXPECT_FALSE(LoadWordList("../fivers", list)) << "resource names never leave the resource folder";
}

TEST(WordLists, LowerTrimmed) {
    EXPECT_EQ(LowerTrimmed("  CrAnE \r\n"), "crane");
    EXPECT_EQ(Lower(" CrAnE "), " crane ");
}
