// End to end: what the program prints about a script that is not text.
#include "program_fixture.h"

using namespace program_support;

TEST_F(ProgramTest, BinaryScriptErrorReachesTheTerminalAsPrintableText) {
    using namespace std::string_literals;
    const Outcome o = RunScript(
        "quit\n\x7f"
        "ELF\x02\x01\0\0\x1b[2J\x9b\n"s);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err, "script:2: unknown step '\\x7fELF\\x02\\x01\\x00\\x00\\x1b[2J\\x9b'\n");
}
