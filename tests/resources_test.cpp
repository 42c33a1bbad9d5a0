/*
 * Checks that text resources load by name, from a folder on disk and from an in-memory fake, and
 * that word lists packed by shared prefixes unfold to their text. The two expanders are first run
 * on literal tables, then reached through LoadText, where the file's extension decides how its
 * contents are read. Each disk test writes its own folder before loading from it and removes it at
 * the end.
 */
#include "platform/resources.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

using namespace glimra;

TEST(Resources, FilesAreReadByNameWithoutExtensionAndNeverFromOutsideTheFolder) {
    namespace fs = std::filesystem;
    // The process id keeps parallel runs out of each other's folder. The checks below are EXPECTs,
    // which carry on after a failure, so the removal at the end is still reached.
    const fs::path dir = fs::path(testing::TempDir()) / ("glimra_resources_" + std::to_string(getpid()));
    fs::create_directories(dir / "inner");
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // anything loads it.
    std::ofstream(dir / "fivers.txt") << "crane\nslate\n";
    std::ofstream(dir / "inner" / "list.txt") << "brick";
    const auto files = MakeFileResources(dir.string());
    EXPECT_EQ(files->LoadText("fivers"), "crane\nslate\n");
    EXPECT_EQ(files->LoadText("inner/list"), "brick");
    EXPECT_FALSE(files->LoadText("nothing_here").has_value());
    // Resolved as a path this would reach the existing fivers.txt, so an empty result shows that
    // the name itself is refused.
    EXPECT_FALSE(files->LoadText("inner/../fivers").has_value());
    EXPECT_FALSE(files->LoadText((dir / "fivers").string()).has_value()) << "an absolute name is none";
    EXPECT_FALSE(files->LoadText("").has_value());
    // No such font was written: PathOf joins folder and name, extension included, without needing
    // the file.
    EXPECT_EQ(files->PathOf("fonts/a.ttf"), dir.string() + "/fonts/a.ttf");
    fs::remove_all(dir);
}

TEST(Resources, ListsPackedBySharedPrefixesReadAsTheirText) {
    struct Case {
        const char* packed;
        const char* text;
    };
    // A leading count says how many letters to keep from the line before: 3te after crane keeps
    // "cra" and gives crate, then 2ush keeps "cr" and gives crush. A line taken as it stands still
    // serves the next one, so 1ow after plain gives pow.
    const Case cases[] = {
        {"0crane\n3te\n2ush\n0slate\n", "crane\ncrate\ncrush\nslate\n"},
        {"0abc\n3\n3d", "abc\nabc\nabcd"},                      // a whole repeat, and no line end after the last line
        {"0cat\n0\n0dog\n", "cat\n\ndog\n"},                    // a blank line stays blank and shares nothing
        {"0ab\n5xyz\nplain\n1ow\n", "ab\n5xyz\nplain\npow\n"},  // lines not of the form stand as they are
        {"", ""},
        {"\n\n", "\n\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(ExpandSharedPrefixes(c.packed), c.text) << c.packed;

    namespace fs = std::filesystem;
    const fs::path dir = fs::path(testing::TempDir()) / ("glimra_packed_" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "fivers.pfx") << "0crane\n3te\n";
    // The two files hold different words, so the result tells which one was read.
    std::ofstream(dir / "both.txt") << "plain\n";
    std::ofstream(dir / "both.pfx") << "0packed\n";
    const auto files = MakeFileResources(dir.string());
    EXPECT_EQ(files->LoadText("fivers"), "crane\ncrate\n");
    EXPECT_EQ(files->LoadText("both"), "plain\n") << "the plain text wins over a packed one";
    EXPECT_FALSE(files->LoadText("../fivers").has_value());
    fs::remove_all(dir);
}

TEST(Resources, WordListsPackedWithoutLineEndsReadAsTheirLines) {
    struct Case {
        const char* packed;
        const char* text;
    };
    // Here a digit also ends the word before it, so 33d is two counts: 3 alone repeats abc, then
    // 3d gives abcd. Every word gets a line end, the last included. In the third case 5 exceeds
    // the two letters of ab, so 5xyz stays whole and 1ow then borrows its "5".
    const Case cases[] = {
        {"0crane3te2ush0slate", "crane\ncrate\ncrush\nslate\n"},
        {"0abc33d", "abc\nabc\nabcd\n"},    // a whole repeat
        {"0ab5xyz1ow", "ab\n5xyz\n5ow\n"},  // a count past the word before stands as it is
        {"ab0cd1e", "ab\ncd\nce\n"},        // so does text before the first count
        {"0longer2", "longer\nlo\n"},       // a word may be all shared letters, and shorter
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ExpandRunOfSharedPrefixes(c.packed), c.text) << c.packed;

    namespace fs = std::filesystem;
    const fs::path dir = fs::path(testing::TempDir()) / ("glimra_run_" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "fivers.pfw") << "0crane3te";
    std::ofstream(dir / "lines.pfx") << "0line\n";
    std::ofstream(dir / "lines.pfw") << "0run";
    const auto files = MakeFileResources(dir.string());
    EXPECT_EQ(files->LoadText("fivers"), "crane\ncrate\n");
    EXPECT_EQ(files->LoadText("lines"), "line\n") << "a list packed by lines wins over one packed as a run";
    EXPECT_FALSE(files->LoadText("../fivers").has_value());
    fs::remove_all(dir);
}

TEST(Resources, TheMemoryFakeAnswersWhatWasPut) {
    const auto memory = MakeMemoryResources();
    EXPECT_FALSE(memory->LoadText("fivers").has_value());
    memory->Put("fivers", "crane\n");
    EXPECT_EQ(memory->LoadText("fivers"), "crane\n");
    memory->Put("fivers", "slate\n");
    EXPECT_EQ(memory->LoadText("fivers"), "slate\n") << "a later Put replaces the text";
    // The name is refused on loading even though a text was put under it.
    memory->Put("../fivers", "never");
    EXPECT_FALSE(memory->LoadText("../fivers").has_value()) << "the fake refuses the names the files refuse";
    EXPECT_FALSE(std::filesystem::exists(memory->PathOf("fonts/a.ttf")));
}
