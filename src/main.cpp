// The program: flags, start-up of the engine and its services, the scene registry and the frame loop.
//
// Exit status: 0 normally; 1 for a bad flag or a start-up that cannot go on (no data folder, a data folder another
// Glimra holds, no display, an unknown scene); 2 for a script that cannot be read, is malformed or has a failing step;
// 3 for a script still running after its time limit.

#include <fmt/format.h>

#ifndef __EMSCRIPTEN__
#include <CLI/CLI.hpp>
#endif
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>

#include "ads/ads_manager.h"
#include "core/accessible_screen.h"
#include "core/daily_keys.h"
#include "core/open_daily.h"
#include "daily/daily_scene.h"
#include "platform/application.h"
#include "platform/attribution_file.h"
#include "platform/audio.h"
#include "platform/dates.h"
#include "platform/engine.h"
#include "platform/folder_lock.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/script.h"
#include "platform/sdl/backend.h"
#include "platform/settings.h"
#include "platform/sim/sim_ad_network.h"
#include "platform/text.h"
#include "scenes.h"
#ifdef __EMSCRIPTEN__
#include "main_web.h"
#endif

namespace glimra {
namespace {

constexpr int kExitOk = 0;
constexpr int kExitFlags = 1;
constexpr int kExitScript = 2;
constexpr int kExitScriptTimeout = 3;

struct Flags {
    std::string dataDir;
    bool headless = false;
    bool fixedStep = false;
    std::string script;
    std::string scene;
    std::string today;
    uint64_t seed = 0;
    bool seedGiven = false;
    std::string seedText;  // as given; read into `seed`
    std::string word;
    int length = 0;
    std::string ads;
    std::string consent;
    bool editor = false;
    std::optional<std::string> window;
    bool verbose = false;
};

// A whole number 0 to 2^64-1 in decimal digits only: no sign, no blank, nothing after it.
std::optional<uint64_t> ParseSeed(std::string_view text) {
    uint64_t value = 0;
    const char* end = text.data() + text.size();
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text.front()))) return std::nullopt;
    const auto [at, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || at != end) return std::nullopt;
    return value;
}

#ifndef __EMSCRIPTEN__
// Every flag of the program; later options join here. Returns the option --seed, whose count says whether it
// was given.
const CLI::Option* RegisterFlags(CLI::App& app, Flags& flags) {
    app.add_option("--data", flags.dataDir, "Folder for the preference store, the log and other files")
        ->type_name("DIR");
    app.add_flag("--headless", flags.headless, "Run without a display (offscreen video, software renderer)");
    app.add_flag("--fixed-step", flags.fixedStep, "Advance every frame by exactly 1/60 s, without waiting");
    app.add_option("--script", flags.script, "Play the input steps of FILE")->type_name("FILE");
    app.add_option("--scene", flags.scene, "Open scene NAME instead of the first one")->type_name("NAME");
    app.add_option("--today", flags.today, "Take YYYY-MM-DD as today's date")->type_name("YYYY-MM-DD");
    const CLI::Option* seed =
        app.add_option("--seed", flags.seedText, "Seed the random source with N, 0 to 18446744073709551615")
            ->type_name("N");
    app.add_option("--word", flags.word, "Play WORD as the chosen day's daily word (with --scene DailyGame)")
        ->type_name("WORD");
    app.add_option("--length", flags.length, "Word length 4 to 7 of the chosen daily challenge")
        ->type_name("L")
        ->check(CLI::Range(4, 7));
    app.add_option("--ads", flags.ads,
                   "Play the simulated ad network, whatever the settings' adNetwork says, answering: off, "
                   "always-fill, no-fill or fail-display (default: fill at the settings' rate; with --script, "
                   "no-fill)")
        ->type_name("MODE")
        ->check(CLI::IsMember({"off", "always-fill", "no-fill", "fail-display"}));
    app.add_option("--consent", flags.consent,
                   "What the simulated ad network says of consent: applies, not-applies or unknown "
                   "(default: applies; with --script, not-applies)")
        ->type_name("STATE")
        ->check(CLI::IsMember({"applies", "not-applies", "unknown"}));
    app.add_flag("--editor", flags.editor, "Run as in the development editor: the consent popup is always asked for");
    app.add_option("--window", flags.window, "Open the window (headless: the screen) W x H pixels, such as 1080x2340")
        ->type_name("WxH");
    app.add_flag("--verbose", flags.verbose, "Show every log line on the console, not only warnings and errors");
    return seed;
}

// What the parser takes but the game cannot mean: a seed out of range, a value given empty. Returns the error.
std::string CheckFlagValues(const CLI::App& app, Flags& flags) {
    if (flags.seedGiven) {
        const auto seed = ParseSeed(flags.seedText);
        if (!seed)
            return fmt::format("--seed expects a whole number 0 to 18446744073709551615, got '{}'",
                               PrintableAscii(flags.seedText));
        flags.seed = *seed;
    }
    // An empty folder name would quietly mean the player's own data folder, and an empty date today's.
    if (app.get_option("--data")->count() > 0 && flags.dataDir.empty()) return "--data expects a folder, got ''";
    if (app.get_option("--today")->count() > 0 && flags.today.empty())
        return "--today expects a date YYYY-MM-DD, got ''";
    return "";
}

// Reads the flags into `flags`. Returns the exit status when the program ends here (--help, a bad flag).
std::optional<int> ParseFlags(int argc, char** argv, Flags& flags) {
    CLI::App app{"Glimra, a word-guessing game"};
    app.name("glimra");
    app.footer(
        "tools/play.sh builds this program as build/release/glimra (tools/test.sh as build/test/glimra) and starts "
        "it; run it from there with these flags.");
    const CLI::Option* seed = RegisterFlags(app, flags);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and the like are successes that print their text.
        if (e.get_exit_code() == 0) return app.exit(e);
        std::string message = e.what();
        for (char& c : message)
            if (c == '\n') c = ' ';
        std::fprintf(stderr, "glimra: %s (see --help)\n", PrintableAscii(message).c_str());
        return kExitFlags;
    }
    flags.seedGiven = seed->count() > 0;
    if (const std::string error = CheckFlagValues(app, flags); !error.empty()) {
        std::fprintf(stderr, "glimra: %s\n", error.c_str());
        return kExitFlags;
    }
    return std::nullopt;
}
#else
// The page hands the game only the test page's flags, each as "--name value": this reads those and the program's
// other flags, without the desktop's flag parser and its help, which would be a tenth of what a player downloads.
std::optional<int> ParseFlags(int argc, char** argv, Flags& flags) {
    const auto fail = [](const std::string& message) {
        std::fprintf(stderr, "glimra: %s\n", PrintableAscii(message).c_str());
        return kExitFlags;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view name = argv[i];
        bool* const flag = name == "--headless"     ? &flags.headless
                           : name == "--fixed-step" ? &flags.fixedStep
                           : name == "--editor"     ? &flags.editor
                           : name == "--verbose"    ? &flags.verbose
                                                    : nullptr;
        if (flag) {
            *flag = true;
            continue;
        }
        std::string* const text = name == "--data"      ? &flags.dataDir
                                  : name == "--script"  ? &flags.script
                                  : name == "--scene"   ? &flags.scene
                                  : name == "--today"   ? &flags.today
                                  : name == "--seed"    ? &flags.seedText
                                  : name == "--word"    ? &flags.word
                                  : name == "--ads"     ? &flags.ads
                                  : name == "--consent" ? &flags.consent
                                                        : nullptr;
        const bool known = text || name == "--length" || name == "--window";
        if (!known) return fail(fmt::format("the flag {} is not known", name));
        if (i + 1 >= argc) return fail(fmt::format("{} expects a value", name));
        const std::string value = argv[++i];
        if (text) {
            *text = value;
        } else if (name == "--window") {
            flags.window = value;
        } else {
            const char* end = value.data() + value.size();
            const auto [at, ec] = std::from_chars(value.data(), end, flags.length);
            if (value.empty() || ec != std::errc() || at != end || flags.length < 4 || flags.length > 7)
                return fail(fmt::format("--length expects a whole number 4 to 7, got '{}'", value));
        }
        if (name == "--seed") flags.seedGiven = true;
        if (name == "--ads" && value != "off" && value != "always-fill" && value != "no-fill" &&
            value != "fail-display")
            return fail(fmt::format("--ads expects off, always-fill, no-fill or fail-display, got '{}'", value));
        if (name == "--consent" && value != "applies" && value != "not-applies" && value != "unknown")
            return fail(fmt::format("--consent expects applies, not-applies or unknown, got '{}'", value));
        if (name == "--data" && value.empty()) return fail("--data expects a folder, got ''");
        if (name == "--today" && value.empty()) return fail("--today expects a date YYYY-MM-DD, got ''");
    }
    if (flags.seedGiven) {
        const auto seed = ParseSeed(flags.seedText);
        if (!seed)
            return fail(
                fmt::format("--seed expects a whole number 0 to 18446744073709551615, got '{}'", flags.seedText));
        flags.seed = *seed;
    }
    return std::nullopt;
}
#endif

// The simulated ad network as the flags choose it. A script sees no consent popup and no ad unless it asks.
SimAdOptions AdNetworkOptions(const Flags& flags, const Settings& settings) {
    SimAdOptions options = SimAdOptionsFromSettings(settings);
    const bool scripted = !flags.script.empty();
    const std::string ads = !flags.ads.empty() ? flags.ads : scripted ? "no-fill" : "";
    const std::string consent = !flags.consent.empty() ? flags.consent : scripted ? "not-applies" : "applies";
    if (auto fill = ParseSimAdFill(ads)) options.fill = *fill;
    if (auto state = ParseSimConsent(consent)) options.consent = *state;
    return options;
}

// Whether the simulated ad network plays: when --ads names its mode, else as the settings' "adNetwork" says
// ("simulated" or "none"; the web build ships "none").
bool SimulatedAdsChosen(const Flags& flags, Engine& engine) {
    if (!flags.ads.empty()) return true;
    const std::string network = engine.settings().GetString("adNetwork", "simulated");
    if (network == "simulated") return true;
    if (network != "none")
        engine.log().Warning(fmt::format("unknown adNetwork '{}' in the settings: no ads", PrintableAscii(network)));
    return false;
}

// The daily challenge the flags pick, the way the calendar picks one: today (or --today), the word and its
// length, stored as the calendar stores them.
DailyPick PickDailyChallenge(const Flags& flags, Engine& engine) {
    const Date day = engine.dates().Today();
    const int length = flags.length ? flags.length : (flags.word.empty() ? 5 : static_cast<int>(flags.word.size()));
    engine.prefs().SetInt(kWordLengthKey, length);
    engine.prefs().SetInt(kActiveYearDayKey, DayOfYear(day));
    return DailyPick{day, length, flags.word};
}

void PrintError(const std::string& message) { std::fprintf(stderr, "glimra: %s\n", message.c_str()); }

// The frame loop: events, the script's next step, one frame, the picture; until the game or the script ends.
// Returns the exit status: a failed or timed-out script's, else kExitOk.
int RunFrameLoop(const Flags& flags, Engine& engine, SdlBackend& backend, std::optional<ScriptRunner>& runner) {
    int status = kExitOk;
    // GLIMRA_DESCRIBE_SCREEN=1, for bench/frame_cost: each frame also takes the web page's accessible-layer step
    // (the screen described, and its JSON made when it changed), which the desktop itself does not need.
    std::optional<AccessibleScreenTracker> accessible;
    if (const char* describe = std::getenv("GLIMRA_DESCRIBE_SCREEN"); describe && describe[0] == '1')
        accessible.emplace();
    size_t describedBytes = 0;
    backend.MeasureFrameSeconds();  // the first frame's time counts from here
    while (!engine.quitRequested()) {
        if (!backend.PumpEvents()) break;
        // Frame 1 swaps the first scene in and frame 2 is its first frame (Start, layout, drawn); the script
        // begins after that, as a player's first tap would.
        if (runner && engine.time().frameCount >= 2) {
            const ScriptRunner::Status s = runner->Step(engine);
            if (s == ScriptRunner::Status::Failed || s == ScriptRunner::Status::TimedOut) {
                std::fprintf(stderr, "%s\n", runner->error().Message().c_str());
                status = s == ScriptRunner::Status::Failed ? kExitScript : kExitScriptTimeout;
                break;
            }
            // Headless there is nobody to go on playing once the script is done.
            if (s == ScriptRunner::Status::Finished && flags.headless) break;
            if (s == ScriptRunner::Status::Quit) break;
        }
        const float measured = backend.MeasureFrameSeconds();
        engine.Frame(flags.fixedStep ? kFixedFrame : measured, flags.fixedStep ? 0 : backend.RestedSeconds());
        if (engine.quitRequested()) break;
        backend.Present();
        if (accessible && accessible->Update(engine)) describedBytes += accessible->Json().size();
        // A script counts frames, so it gets every one while it runs; so does a fixed step, which stands for a
        // steady display. Once a script is done the player has the window, and it rests as for a player.
        const bool everyFrame = flags.fixedStep || (runner && runner->status() == ScriptRunner::Status::Running);
        backend.WaitForNextFrame(flags.fixedStep, everyFrame ? 0 : engine.SecondsToNextChange());
    }
    if (accessible) engine.log().Info(fmt::format("Described the screen in {} bytes of JSON", describedBytes));
    return status;
}

// What the flags and the script file say, checked before anything starts.
struct StartUp {
    std::optional<Date> today;
    std::optional<std::vector<ScriptStep>> steps;
    int windowWidth = 0, windowHeight = 0;  // 0: the backend's default
};

// Checks the flags that need more than their parser's rules, and reads the whole script before anything starts,
// so a typo on its last line costs nothing. Returns the exit status of the first fault, or nothing.
std::optional<int> ReadStartUp(const Flags& flags, StartUp& start) {
    for (char c : flags.word) {
        if (c < 'a' || c > 'z') {
            PrintError(fmt::format("--word expects lower-case letters a to z, got '{}'", PrintableAscii(flags.word)));
            return kExitFlags;
        }
    }
    // The daily board has four to seven tiles a row, and the word's length is stored as the day's length.
    if (!flags.word.empty() && (flags.word.size() < 4 || flags.word.size() > 7)) {
        PrintError(fmt::format("--word expects 4 to 7 letters, got '{}' ({})", flags.word, flags.word.size()));
        return kExitFlags;
    }
    // The word is the day's: a --length beside it that says otherwise would play another word.
    if (!flags.word.empty() && flags.length && static_cast<size_t>(flags.length) != flags.word.size()) {
        PrintError(fmt::format("--length {} does not match --word '{}' ({} letters)", flags.length, flags.word,
                               flags.word.size()));
        return kExitFlags;
    }
    if (!flags.today.empty()) {
        start.today = ParseDate(flags.today);
        if (!start.today) {
            PrintError(fmt::format("--today expects a date YYYY-MM-DD, got '{}'", PrintableAscii(flags.today)));
            return kExitFlags;
        }
    }
    if (flags.window && !ParseWindowSize(*flags.window, &start.windowWidth, &start.windowHeight)) {
        PrintError(fmt::format("--window expects WIDTHxHEIGHT in pixels, {} to {} each, got '{}'", kMinWindowSide,
                               kMaxWindowSide, PrintableAscii(*flags.window)));
        return kExitFlags;
    }
    if (!flags.script.empty()) {
        auto text = ReadTextFile(flags.script);
        if (!text) {
            PrintError(fmt::format("cannot read the script '{}'", flags.script));
            return kExitScript;
        }
        ScriptError error;
        start.steps = ParseScript(*text, &error);
        if (!start.steps) {
            std::fprintf(stderr, "%s\n", error.Message().c_str());
            return kExitScript;
        }
    }
    return std::nullopt;
}

// Makes the data folder and locks it for this game alone. Returns the exit status of a fault, or nothing.
std::optional<int> OpenDataFolder(const Flags& flags, std::string& dataDir, std::optional<FolderLock>& lock) {
    dataDir = flags.dataDir.empty() ? DefaultDataDir() : flags.dataDir;
    if (dataDir.empty()) {
        PrintError("cannot find the user's data folder; name one with --data DIR");
        return kExitFlags;
    }
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec || !std::filesystem::is_directory(dataDir)) {
        PrintError(fmt::format("cannot create the data folder '{}': {}", dataDir, ec.message()));
        return kExitFlags;
    }
#ifdef __EMSCRIPTEN__
    (void)lock;  // in the browser the page holds a lock for its tab before the game starts
#else
    // Two games on one folder would each save over the other's coins: the second stops before it opens a file.
    lock = FolderLock::Take(dataDir);
    if (lock->result() == FolderLock::Result::Busy) {
        PrintError(fmt::format("another Glimra is running with the data folder {}", dataDir));
        return kExitFlags;
    }
#endif
    return std::nullopt;
}

std::string DataPath(const std::string& dataDir, const char* name) {
    return (std::filesystem::path(dataDir) / name).string();
}

// The log, the preference store and the settings, all in the data folder.
void OpenDataFiles(Engine& engine, const std::string& dataDir, const std::optional<FolderLock>& lock, bool verbose) {
    LogFileOptions logOptions;
    logOptions.verboseConsole = verbose;
    if (const char* home = std::getenv("HOME")) logOptions.home = home;
    engine.SetLogSink(MakeConsoleFileSink(DataPath(dataDir, "glimra.log"), logOptions));
    if (lock && lock->result() == FolderLock::Result::Failed)
        engine.log().Warning(fmt::format(
            "cannot lock the data folder {} ({}); a second Glimra on it would not be stopped", dataDir, lock->error()));
    SqlitePrefOptions store;
#ifdef __EMSCRIPTEN__
    // The browser's file system has no shared memory for a write-ahead log, and the page runs one thread.
    store.journal = SqlitePrefOptions::Journal::Rollback;
    // A first visit has nothing saved: the splash is on the screen before any of SQLite is compiled.
    store.makeFileOnFirstWrite = true;
    // A page's player has no way to the files of its storage.
    store.playerSeesFiles = false;
#endif
    engine.SetPrefs(OpenSqlitePrefStore(DataPath(dataDir, "prefs.sqlite"), engine.log(), store));
    MarkStartStage("store");
    engine.SetSettings(std::make_unique<Settings>(
        Settings::Load(engine.resources().PathOf("settings.json"), DataPath(dataDir, "settings.json"), &engine.log())));
    // What the run is set up with, for a report of a fault: the ad SDK key and other secrets show only as hidden.
    engine.log().Info("settings: " + engine.settings().Describe());
    MarkStartStage("settings");
}

// The device's language for month and weekday names, the day taken as today, and the random source.
void SetUpDatesAndChance(const Flags& flags, const StartUp& start, Engine& engine, SdlBackend& backend) {
    Dates& dates = engine.dates();
    dates.SetLanguage(PickLanguage(backend.PreferredLocales()));
    // Read when a scene first names a month or a weekday: the splash names none.
    dates.LoadNamesOnFirstUse([namesPath = engine.resources().PathOf("locale/names.json"), &log = engine.log()] {
        auto names = ReadTextFile(namesPath);
        if (!names) log.Warning("cannot read the month and weekday names " + namesPath + "; using English");
        return names;
    });
    if (start.today) dates.SetToday(*start.today);
    // Without --seed every run draws differently.
    engine.random().Seed(flags.seedGiven ? flags.seed : std::random_device{}());
}

// The ad network, the attribution file and the three services, then the first scene.
void StartGame(const Flags& flags, Engine& engine, const std::string& dataDir, const std::string& firstScene) {
    std::any firstArgument;
    if (!flags.word.empty() || flags.length) {
        const DailyPick pick = PickDailyChallenge(flags, engine);
        if (firstScene == kDailyGameSceneName) firstArgument = pick;
    }
    // The ad service finds its SDK and its attribution sink as it starts.
    AdsManager::inDevelopmentEditor = flags.editor;
    const bool simulatedAds = SimulatedAdsChosen(flags, engine);
    if (simulatedAds) engine.SetAdSdk(MakeSimAdNetwork(engine, AdNetworkOptions(flags, engine.settings())));
    engine.SetAttribution(MakeAttributionFile(DataPath(dataDir, "attribution.jsonl"), engine.log()));
    CreatePersistentServices(engine, simulatedAds ? AdNetworkUse::Network : AdNetworkUse::None);
    engine.LoadScene(firstScene, std::move(firstArgument));
}

// Start-up, the frame loop, shut-down; returns the program's exit status.
int Run(const Flags& flags) {
    MarkStartStage("main");
    StartUp start;
    if (auto failed = ReadStartUp(flags, start)) return *failed;

    // The backend is declared first so that it outlives the engine on every way out: the engine's objects and
    // audio players may still call into it while they end. The folder's lock outlives both: the store closes first.
    std::optional<FolderLock> folderLock;
    std::unique_ptr<SdlBackend> backend;
    auto engine = std::make_unique<Engine>();

    // Registering only names the scenes' builders; it comes this early so that a mistyped --scene is one line
    // of error before any folder, file or window exists.
    RegisterGameScenes(*engine);
    const std::string firstScene = flags.scene.empty() ? FirstSceneName() : flags.scene;
    if (!engine->HasScene(firstScene)) {
        PrintError(fmt::format("--scene: there is no scene '{}'", PrintableAscii(firstScene)));
        return kExitFlags;
    }
    std::string dataDir;
    if (auto failed = OpenDataFolder(flags, dataDir, folderLock)) return *failed;
    OpenDataFiles(*engine, dataDir, folderLock, flags.verbose);

    BackendOptions options;
    options.headless = flags.headless;
    options.mute = flags.headless;
    if (start.windowWidth > 0) {
        options.windowWidth = start.windowWidth;
        options.windowHeight = start.windowHeight;
        options.windowSizeChosen = true;
    }
    std::string backendError;
    backend = SdlBackend::Create(options, *engine, &backendError);
    if (!backend) {
        // The backend's own words say what is missing (no display: use --headless); SDL's say why it failed.
        PrintError(backendError.rfind("no display", 0) == 0
                       ? backendError
                       : fmt::format("cannot start the display: {}", backendError));
        return kExitFlags;
    }
    MarkStartStage("backend");
    engine->SetAudio(backend->MakeAudio());
    engine->SetApp(backend->MakeApplication());
    MarkStartStage("audio");
    SetUpDatesAndChance(flags, start, *engine, *backend);
    MarkStartStage("dates");
    StartGame(flags, *engine, dataDir, firstScene);
    MarkStartStage("scene");

    std::optional<ScriptRunner> runner;
    if (start.steps) {
        runner.emplace(std::move(*start.steps), [shooter = backend.get()](const std::string& path, std::string* error) {
            return shooter->Screenshot(path, error);
        });
    }
#ifdef __EMSCRIPTEN__
    // The browser runs the frames from here on, one each animation frame; the game outlives this function.
    StartWebFrames(std::move(backend), std::move(engine), std::move(runner), flags.fixedStep);
    return kExitOk;
#endif
    const int status = RunFrameLoop(flags, *engine, *backend, runner);

    // Shut-down: what the last frame wrote reaches the disk; the engine, then the backend and the lock, end here.
    engine->prefs().Save();
    return status;
}

}  // namespace
}  // namespace glimra

int main(int argc, char** argv) {
    glimra::Flags flags;
    // A player's start has no flags: the flag parser is built only when there is something for it to read.
    if (argc > 1)
        if (auto exit = glimra::ParseFlags(argc, argv, flags)) return *exit;
    return glimra::Run(flags);
}
