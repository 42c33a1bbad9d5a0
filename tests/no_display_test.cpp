// A window needs a display: started without one and without --headless, the program says so and stops at once,
// instead of running a window nobody can see until it is killed.

#include "program_fixture.h"

using namespace program_support;

TEST_F(ProgramTest, WithoutADisplayTheWindowSaysUseHeadlessAndExitsOne) {
    unsetVariables = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    const Outcome run = Run({"--data", Path("data")});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("glimra: no display: use --headless\n"), std::string::npos) << run.err;

    // --headless needs none.
    const Outcome headless = RunScript(Lines({"wait 0.1", "quit"}), {});
    EXPECT_EQ(headless.status, 0) << headless.err;
}
