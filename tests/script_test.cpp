/*
 * Checks the script language twice: first as text turned into steps or into an error that names a
 * line, then as steps played against a live engine. The parsing tests need no engine; they compare
 * step fields and the exact wording of messages. The running tests share a fixture that builds one
 * small scene, and they drive it by alternating a runner step with an engine frame of fixed
 * length. Results are read from what the scene recorded, namely click counters and the keys seen
 * in each frame, so a step passes only if its input went through the engine. Engine state lasts
 * for a whole test, across several scripts.
 */
#include "platform/script.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/engine.h"
#include "platform/widgets.h"

using namespace glimra;
namespace fs = std::filesystem;

namespace {

using Kind = ScriptStep::Kind;

// A failed parse is recorded with EXPECT, since ASSERT cannot be used in a function that returns a
// value. The caller then gets an empty vector, so tests must assert the size before they index
// into it.
std::vector<ScriptStep> MustParse(const std::string& text) {
    ScriptError error;
    auto steps = ParseScript(text, &error);
    EXPECT_TRUE(steps) << error.Message();
    return steps ? *steps : std::vector<ScriptStep>{};
}

// ---- parsing ----

TEST(ScriptParse, ReadsEveryStepKind) {
    struct Case {
        const char* line;
        Kind kind;
        const char* argument;
        Key key;
        double seconds;
        long frames;
    };
    // Fields that a step does not use are expected to keep their defaults: an empty argument and
    // zero numbers. Letters come out in lower case for key and type ("type Crane" gives "crane"),
    // while object names and file paths keep their case and inner spaces.
    const Case cases[] = {
        {"key a", Kind::Key, "a", Key::A, 0, 0},
        {"key Z", Kind::Key, "z", Key::Z, 0, 0},
        {"key backspace", Kind::Key, "backspace", Key::Backspace, 0, 0},
        {"key return", Kind::Key, "return", Key::Return, 0, 0},
        {"key back", Kind::Key, "back", Key::Back, 0, 0},
        {"key Escape", Kind::Key, "escape", Key::Back, 0, 0},
        {"type Crane", Kind::Type, "crane", Key::A, 0, 0},
        {"click playButton", Kind::Click, "playButton", Key::A, 0, 0},
        {"click Menu/Panel/Play Button", Kind::Click, "Menu/Panel/Play Button", Key::A, 0, 0},
        {"wait 0.25", Kind::Wait, "", Key::A, 0.25, 0},
        {"wait 2", Kind::Wait, "", Key::A, 2, 0},
        {"waitu .5", Kind::WaitUnscaled, "", Key::A, 0.5, 0},
        {"frames 12", Kind::Frames, "", Key::A, 0, 12},
        {"frames 0", Kind::Frames, "", Key::A, 0, 0},
        {"screenshot out/shot one.png", Kind::Screenshot, "out/shot one.png", Key::A, 0, 0},
        {"dump /tmp/state.json", Kind::Dump, "/tmp/state.json", Key::A, 0, 0},
        {"quit", Kind::Quit, "", Key::A, 0, 0},
        {"  \twait\t 3  ", Kind::Wait, "", Key::A, 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        auto steps = MustParse(c.line);
        ASSERT_EQ(steps.size(), 1u);
        const ScriptStep& s = steps[0];
        EXPECT_EQ(s.kind, c.kind);
        EXPECT_EQ(s.line, 1);
        EXPECT_EQ(s.argument, c.argument);
        // Key::A is only a filler in the rows of other kinds, so the key is compared for key steps
        // alone.
        if (c.kind == Kind::Key) {
            EXPECT_EQ(s.key, c.key);
        }
        EXPECT_DOUBLE_EQ(s.seconds, c.seconds);
        EXPECT_EQ(s.frames, c.frames);
    }
}

// A wheel step keeps its notch count in the same `frames` field that a frames step uses, which is
// why that field must be able to hold negative values. Everything after the number is the object
// path, spaces included, and it is empty when no object is given.
TEST(ScriptParse, WheelTakesSignedNotchesAndAnOptionalObject) {
    const auto steps = MustParse("wheel 3\nwheel -2 RowsView\nwheel 0 Main Menu/Row\n");
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].kind, Kind::Wheel);
    EXPECT_EQ(steps[0].frames, 3);
    EXPECT_EQ(steps[0].argument, "");
    EXPECT_EQ(steps[1].frames, -2);
    EXPECT_EQ(steps[1].argument, "RowsView");
    EXPECT_EQ(steps[2].frames, 0);
    EXPECT_EQ(steps[2].argument, "Main Menu/Row");
}

TEST(ScriptParse, SkipsCommentsAndBlankLinesKeepingLineNumbers) {
    const std::string text =
        "# a whole-line comment\n"
        "\n"
        "click startButton   # then the board\r\n"
        "   \t\n"
        "    # indented comment\n"
        "click Row#2\n"
        "quit";
    auto steps = MustParse(text);
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].line, 3);
    EXPECT_EQ(steps[0].argument, "startButton");
    EXPECT_EQ(steps[1].line, 6);
    EXPECT_EQ(steps[1].argument, "Row#2");  // a '#' inside a word is not a comment
    EXPECT_EQ(steps[2].line, 7);
    EXPECT_EQ(steps[2].kind, Kind::Quit);
    EXPECT_TRUE(MustParse("# only comments\n\n").empty());
}

// A script saved on any system reads the same: lines may end in "\n", "\r\n" or a lone "\r", as in the word lists.
TEST(ScriptParse, EveryLineEndStyleGivesTheSameStepsAndLines) {
    const char* const ends[] = {"\n", "\r\n", "\r"};
    for (const char* end : ends) {
        SCOPED_TRACE(testing::PrintToString(std::string(end)));
        const std::string e = end;
        const std::string text = "# a comment" + e + e + "click startButton" + e + "key return" + e + "quit" + e;
        auto steps = MustParse(text);
        ASSERT_EQ(steps.size(), 3u);
        EXPECT_EQ(steps[0].line, 3);
        EXPECT_EQ(steps[0].argument, "startButton");
        EXPECT_EQ(steps[1].line, 4);
        EXPECT_EQ(steps[1].kind, Kind::Key);
        EXPECT_EQ(steps[2].line, 5);
        EXPECT_EQ(steps[2].kind, Kind::Quit);
        // A bad line is named by its number whatever ends the lines.
        ScriptError error;
        EXPECT_FALSE(ParseScript("quit" + e + "bogus step" + e, &error));
        EXPECT_EQ(error.line, 2);
    }
}

TEST(ScriptParse, ReportsTheFirstMalformedLine) {
    struct Case {
        const char* bad;
        const char* reasonPart;
    };
    // The number formats are narrow: plain decimals for waits, with no sign, exponent, suffix,
    // "inf" or "nan". A frame count too large for its type is refused with the same reason as a
    // fraction, rather than being clamped. Step names are case sensitive, although key names are
    // not.
    const Case cases[] = {
        {"jump 3", "unknown step 'jump'"},
        {"Click okButton", "unknown step 'Click'"},
        {"key", "key needs"},
        {"key f1", "unknown key 'f1'"},
        {"key a b", "key takes one word"},
        {"type", "type needs"},
        {"type ab1", "letters a to z only"},
        {"type two words", "type takes one word"},
        {"click", "click needs an object"},
        {"screenshot", "screenshot needs a file path"},
        {"dump   ", "dump needs a file path"},
        {"wait", "wait needs"},
        {"wait soon", "got 'soon'"},
        {"wait -1", "got '-1'"},
        {"wait 1.5s", "got '1.5s'"},
        {"wait 1e3", "got '1e3'"},
        {"wait 1.2.5", "got '1.2.5'"},
        {"wait .", "got '.'"},
        {"wait inf", "got 'inf'"},
        {"waitu nan", "got 'nan'"},
        {"frames 1.5", "frames needs a whole number"},
        {"frames -2", "got '-2'"},
        {"frames 99999999999999999999999", "frames needs a whole number"},
        {"quit now", "quit takes no argument"},
        {"wheel", "wheel needs a whole number of notches"},
        {"wheel up", "got 'up'"},
        {"wheel 1.5", "got '1.5'"},
        {"wheel 1001", "got '1001'"},
        {"wheel --2", "got '--2'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bad);
        // The bad line is the fourth, after a step, a comment and a blank line; a later bad line is not reported.
        const std::string text = std::string("click okButton\n# comment\n\n") + c.bad + "\njump again\n";
        ScriptError error;
        EXPECT_FALSE(ParseScript(text, &error));
        EXPECT_EQ(error.line, 4);
        EXPECT_NE(error.reason.find(c.reasonPart), std::string::npos) << error.reason;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(error.Message().rfind("script:4: ", 0), 0u) << error.Message();
    }
}

TEST(ScriptParse, ErrorMessageShowsOddBytesEscaped) {
    using namespace std::string_literals;
    // The reason is a std::string, not a char pointer, so that the row with a NUL keeps the bytes
    // after it.
    struct Case {
        const char* what;
        std::string reason;
        const char* message;
    };
    // Bytes outside printable ASCII become \x and two lower-case hex digits, tab and UTF-8 bytes
    // included. A backslash already in the text is left single, so the escaped form is for reading
    // and cannot be turned back into the original bytes without doubt.
    const Case cases[] = {
        {"plain text", "unknown step 'jump'", "script:3: unknown step 'jump'"},
        {"printable punctuation", R"(got '~\ "#{}'!)", R"(script:3: got '~\ "#{}'!)"},
        {"a NUL", "unknown step 'ju\0mp'"s, R"(script:3: unknown step 'ju\x00mp')"},
        {"an escape sequence", "got '\x1b[2J\x1b[31m'", R"(script:3: got '\x1b[2J\x1b[31m')"},
        {"a tab", "got 'a\tb'", R"(script:3: got 'a\x09b')"},
        {"a carriage return and a bell", "got '\r\a'", R"(script:3: got '\x0d\x07')"},
        {"delete", "got '\x7f'", R"(script:3: got '\x7f')"},
        {"high bytes", "got 'caf\xc3\xa9 \xff'", R"(script:3: got 'caf\xc3\xa9 \xff')"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ((ScriptError{3, c.reason}).Message(), c.message);
    }
}

TEST(ScriptParse, MalformedBinaryLineIsReportedInPrintableBytes) {
    using namespace std::string_literals;
    ScriptError error;
    // The literal is split after \x7f because a hex escape takes in as many hex digits as follow,
    // and the E of "ELF" is one. The step word ends at the space, so the escape sequence after it
    // does not appear in the message.
    EXPECT_FALSE(
        ParseScript("quit\n\x7f"
                    "ELF\x02\x01\0\0 \x1b]0;x\x07\n"s,
                    &error));
    EXPECT_EQ(error.Message(), R"(script:2: unknown step '\x7fELF\x02\x01\x00\x00')");
    EXPECT_FALSE(ParseScript("type caf\xc3\xa9\n", &error));
    EXPECT_EQ(error.Message(), R"(script:1: type takes letters a to z only, got 'caf\xc3\xa9')");
}

// ---- running ----

// Records the keys that are down in each frame as a string ("c", "", "a", "<ret>").
class KeyRecorder : public Behaviour {
public:
    // Gets one entry for each Update, including an empty string for a frame with no key, so the
    // index of an entry tells which frame it belongs to.
    std::vector<std::string> frames;

protected:
    void Update() override {
        std::string down;
        for (char c = 'a'; c <= 'z'; ++c)
            if (engine().input().GetKeyDown(KeyForLetter(c))) down += c;
        if (engine().input().GetKeyDown(Key::Backspace)) down += "<bs>";
        if (engine().input().GetKeyDown(Key::Return)) down += "<ret>";
        if (engine().input().GetKeyDown(Key::Back)) down += "<back>";
        frames.push_back(down);
    }
};

// The counters are raised by button listeners through pointers, so this object has to stay in
// place while the engine can still deliver clicks. The recorder is not owned here; it is a
// component of the scene.
struct TestScene {
    int clicks = 0;
    int persistentClicks = 0;
    KeyRecorder* recorder = nullptr;
};

// The listener keeps `counter` itself, so the int must outlive the button. The label child gives
// the click tests something inside a button that has no button of its own.
GameObject* AddButton(GameObject* parent, const std::string& name, Vec2 offset, int* counter) {
    GameObject* obj = parent->CreateChild(name);
    obj->transform()->Place({0.5f, 0.5f}, {300, 120}, offset);
    obj->AddComponent<Image>();
    obj->AddComponent<Button>()->onClick.AddListener([counter] { ++*counter; });
    GameObject* label = obj->CreateChild("Label");
    label->transform()->Stretch();
    label->AddComponent<Text>()->text = name;
    return obj;
}

// A scene with an open button, a button under a panel, a button in a locked group, a hidden button, a
// plain image and a key recorder; plus a button on the persistent root.
class ScriptRun : public testing::Test {
protected:
    void SetUp() override {
        // The lambda fills the scene when it is loaded, and this is also where `scene_.recorder`
        // gets its value. It must not be used before LoadScene below.
        engine_.RegisterScene("Test", [this](GameObject* root) {
            GameObject* row = root->CreateChild("Row");
            row->transform()->Stretch();
            AddButton(row, "okButton", {0, 600}, &scene_.clicks);
            AddButton(root, "coveredButton", {0, 300}, &scene_.clicks);
            GameObject* panel = root->CreateChild("panel");  // later sibling: drawn over coveredButton
            panel->transform()->Place({0.5f, 0.5f}, {800, 400}, {0, 300});
            panel->AddComponent<Image>();
            GameObject* locked = root->CreateChild("lockedGroup");
            locked->transform()->Stretch();
            // The button itself stays interactable; only the group above it is switched off, so a
            // failed click here must come from looking at the parents.
            locked->AddComponent<CanvasGroup>()->interactable = false;
            AddButton(locked, "lockedButton", {0, 0}, &scene_.clicks);
            AddButton(root, "hiddenButton", {0, -300}, &scene_.clicks)->SetActive(false);
            GameObject* plain = root->CreateChild("plainImage");
            plain->transform()->Place({0.5f, 0.5f}, {200, 200}, {0, -600});
            plain->AddComponent<Image>();
            scene_.recorder = root->CreateChild("recorder")->AddComponent<KeyRecorder>();
        });
        GameObject* overlay = engine_.persistentRoot()->CreateChild("overlay");
        overlay->transform()->Stretch();
        AddButton(overlay, "persistentButton", {300, -800}, &scene_.persistentClicks);
        // The overlay is built by hand outside the scene callback, so it is awakened explicitly
        // before the scene is loaded.
        engine_.Awaken(overlay);
        engine_.LoadScene("Test");
        // This one frame is part of what later tests count on: the recorder already holds an
        // entry, and the dump test includes it in its frame total.
        engine_.RunFrames(1);
        ASSERT_EQ(engine_.activeScene(), "Test");
    }

    // Plays the script to its end (or `maxFrames` frames); `framesRun` counts the frames it took.
    ScriptRunner::Status Play(const std::string& text, int maxFrames = 10000, double timeLimit = 600) {
        // Each call starts a new runner on the same engine, so clicks, time scale and frame count
        // carry over from one script to the next. The screenshot callback must be set before the
        // call.
        runner_.emplace(MustParse(text), screenshot_, timeLimit);
        framesRun = 0;
        // Step comes before Frame, and a step that ends the script returns without another frame.
        // A single click therefore gives Running, one frame, then Finished, with `framesRun` at 1,
        // while a lone quit leaves it at 0. Running as the final result means that `maxFrames` was
        // used up.
        while (framesRun < maxFrames) {
            ScriptRunner::Status s = runner_->Step(engine_);
            if (s != ScriptRunner::Status::Running) return s;
            engine_.Frame(kFixedFrame);
            ++framesRun;
        }
        return ScriptRunner::Status::Running;
    }
    // Valid only after Play, because the runner does not exist until then.
    const ScriptError& error() const { return runner_->error(); }

    Engine engine_;
    TestScene scene_;
    std::optional<ScriptRunner> runner_;
    ScriptRunner::ScreenshotFn screenshot_;
    int framesRun = 0;
};

TEST_F(ScriptRun, ClickReachesTheButtonThroughTheInputSystem) {
    // The same button is reached by bare name, by path, through its label child and by a path that
    // begins with "Scene". Clicking the label has to count for the button above it.
    const char* targets[] = {"okButton", "Row/okButton", "Row/okButton/Label", "Scene/Row/okButton"};
    int expected = 0;
    for (const char* target : targets) {
        SCOPED_TRACE(target);
        EXPECT_EQ(Play(std::string("click ") + target), ScriptRunner::Status::Finished) << error().Message();
        EXPECT_EQ(scene_.clicks, ++expected);
        EXPECT_EQ(framesRun, 1);  // pointer down and up in one frame
    }
}

TEST_F(ScriptRun, ClickFindsObjectsOnThePersistentRoot) {
    EXPECT_EQ(Play("click persistentButton"), ScriptRunner::Status::Finished) << error().Message();
    EXPECT_EQ(scene_.persistentClicks, 1);
    EXPECT_EQ(scene_.clicks, 0);
}

TEST_F(ScriptRun, ClickThatCannotReachItsTargetFails) {
    struct Case {
        const char* target;
        const char* reasonPart;
    };
    const Case cases[] = {
        {"coveredButton", "'panel' lies on top"},
        {"lockedButton", "canvas group above its button is not interactable"},
        {"hiddenButton", "'hiddenButton' is inactive"},
        {"hiddenButton/Label", "is inactive"},
        {"noSuchButton", "no object 'noSuchButton'"},
        {"Row/noSuchButton", "no object 'Row/noSuchButton'"},
        {"okButton/Label", "no object 'okButton/Label'"},  // a path starts at the top of the tree
        {"plainImage", "has no button"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(Play(std::string("frames 2\nclick ") + c.target + "\nquit"), ScriptRunner::Status::Failed);
        EXPECT_EQ(error().line, 2);
        EXPECT_NE(error().reason.find(c.reasonPart), std::string::npos) << error().reason;
        EXPECT_FALSE(engine_.quitRequested());
    }
    EXPECT_EQ(scene_.clicks, 0);
}

TEST_F(ScriptRun, ClickOnAButtonThatIsNotInteractableFails) {
    engine_.sceneRoot()->Find("okButton")->GetComponent<Button>()->interactable = false;
    EXPECT_EQ(Play("click okButton"), ScriptRunner::Status::Failed);
    EXPECT_NE(error().reason.find("its button is not interactable"), std::string::npos) << error().reason;
    EXPECT_EQ(scene_.clicks, 0);
}

TEST_F(ScriptRun, WaitsRunOnTheirOwnClock) {
    struct Case {
        const char* step;
        float timeScale;
        int frames;
    };
    // The frame counts follow from 60 frames a second: 0.2 s is 12 frames, and 24 at half speed
    // because each frame then adds only half as much game time. The waitu rows ignore the scale,
    // so 0.5 s takes 30 frames even at scale 0. Zero-length steps end without a frame, even when
    // time stands still.
    const Case cases[] = {
        {"wait 0.2", 1, 12}, {"wait 0.2", 0.5f, 24}, {"waitu 0.2", 0.5f, 12}, {"waitu 0.5", 0, 30},
        {"wait 0", 0, 0},    {"frames 7", 0, 7},     {"frames 0", 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.step << " at time scale " << c.timeScale);
        engine_.time().timeScale = c.timeScale;
        EXPECT_EQ(Play(c.step), ScriptRunner::Status::Finished);
        EXPECT_EQ(framesRun, c.frames);
    }
}

TEST_F(ScriptRun, GameTimeWaitNeverEndsWhileTimeStandsStill) {
    engine_.time().timeScale = 0;
    // The time limit does not depend on the time scale, or this script would never end: 2 seconds
    // at 60 frames a second gives the 120 frames below. The error names the step that was waiting,
    // and the second click is never reached.
    EXPECT_EQ(Play("click okButton\nwait 0.1\nclick okButton", 10000, 2.0), ScriptRunner::Status::TimedOut);
    EXPECT_EQ(error().line, 2);
    EXPECT_NE(error().reason.find("still running after 2 seconds"), std::string::npos) << error().reason;
    EXPECT_EQ(framesRun, 120);
    EXPECT_EQ(scene_.clicks, 1);
}

TEST_F(ScriptRun, LongestWaitsRunUntilTheTimeLimit) {
    // The first count is the largest signed 64-bit value, so adding it to the current frame number
    // would overflow and could end the step at once. The 308 nines are just under 1e308, still a
    // finite double.
    const std::string steps[] = {
        "frames 9223372036854775807",
        "frames 9223372036854775806",
        "wait " + std::string(308, '9'),
        "waitu " + std::string(308, '9') + ".5",
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.substr(0, 30));
        engine_.RunFrames(3);  // the frame count is well past 0 when the step begins
        EXPECT_EQ(Play(step, 10000, 2.0), ScriptRunner::Status::TimedOut);
        EXPECT_EQ(framesRun, 120);
    }
}

TEST_F(ScriptRun, TypeFeedsOneLetterAFrameAndKeysComeUpAgain) {
    // Drops the entry left by the frame that SetUp ran, so that the list starts with the script's
    // first key.
    scene_.recorder->frames.clear();
    EXPECT_EQ(Play("type CaT\nkey backspace\nkey a\nkey a\nframes 1\nkey return\nkey escape"),
              ScriptRunner::Status::Finished);
    // Nine frames: three letters, backspace, two separate presses of "a", the empty frame from
    // "frames 1", then return and back. The second "a" shows up only if the key was released after
    // the first.
    const std::vector<std::string> expected = {"c", "a", "t", "<bs>", "a", "a", "", "<ret>", "<back>"};
    EXPECT_EQ(scene_.recorder->frames, expected);
}

TEST_F(ScriptRun, QuitAsksTheEngineToEndAndStopsTheScript) {
    // Quit is a status of its own, distinct from Finished. The click after it names no existing
    // object and would give Failed if it were run.
    EXPECT_EQ(Play("quit\nclick noSuchButton"), ScriptRunner::Status::Quit);
    EXPECT_TRUE(engine_.quitRequested());
    EXPECT_EQ(framesRun, 0);
}

TEST_F(ScriptRun, ScreenshotGoesThroughTheProgramsCallback) {
    std::vector<std::string> shots;
    // The callback reports failure by returning false and filling in `error`; the runner puts the
    // step's name and path in front of that text.
    screenshot_ = [&](const std::string& path, std::string* error) {
        shots.push_back(path);
        if (path == "full/disk.png") {
            *error = "disk full";
            return false;
        }
        return true;
    };
    EXPECT_EQ(Play("screenshot a.png\nframes 1\nscreenshot dir/b c.png"), ScriptRunner::Status::Finished);
    EXPECT_EQ(shots, (std::vector<std::string>{"a.png", "dir/b c.png"}));
    EXPECT_EQ(Play("screenshot full/disk.png"), ScriptRunner::Status::Failed);
    EXPECT_EQ(error().Message(), "script:1: screenshot full/disk.png: disk full");

    // With no callback set, a screenshot step fails instead of being skipped or calling an empty
    // function.
    screenshot_ = nullptr;
    EXPECT_EQ(Play("screenshot a.png"), ScriptRunner::Status::Failed);
}

TEST_F(ScriptRun, DumpWritesTheStateAtThatStep) {
    // The process id keeps test processes that run at the same time out of each other's directory.
    const fs::path dir = fs::path(testing::TempDir()) / ("script_dump_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string file = (dir / "state.json").string();
    EXPECT_EQ(Play("click okButton\nframes 3\ndump " + file), ScriptRunner::Status::Finished) << error().Message();
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, bad JSON gives a discarded value, which the next line turns into
    // an ordinary test failure.
    auto dump = nlohmann::json::parse(text.str(), nullptr, false);
    ASSERT_FALSE(dump.is_discarded());
    EXPECT_EQ(dump["scene"], "Test");
    // One frame from SetUp, one for the click and three from the frames step; the dump itself is
    // written without using up a frame.
    EXPECT_EQ(dump["time"]["frameCount"], 1 + 1 + 3);

    // The "missing" directory is never created, so the file cannot be opened and the step must
    // fail.
    EXPECT_EQ(Play("dump " + (dir / "missing" / "state.json").string()), ScriptRunner::Status::Failed);
    EXPECT_NE(error().reason.find("cannot write"), std::string::npos) << error().reason;
    fs::remove_all(dir);
}

}  // namespace
