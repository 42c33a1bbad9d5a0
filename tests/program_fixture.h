#pragma once
// End to end: runs the real program headless on the deterministic clock and reads what it leaves behind.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

using nlohmann::json;
namespace fs = std::filesystem;

namespace program_support {

inline std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteAll(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

struct Outcome {
    int status = -1;  // exit status; -1 when it did not exit normally
    std::string out, err;
};

// A scratch folder of one test with a data folder and a home for the child's XDG data.
class ProgramTest : public testing::Test {
protected:
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::path(testing::TempDir()) / (std::string("program_") + info->name() + "_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "xdg");
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(dir_);
    }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    /// Variables of the test's environment the program is started without (DISPLAY, to play a machine with none).
    std::vector<std::string> unsetVariables;

    // Runs the program with `args` and waits for it to end.
    Outcome Run(const std::vector<std::string>& args) {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            if (std::strncmp(*e, "XDG_DATA_HOME=", 14) == 0 ||
                std::strncmp(*e, "SDL_FRAMEBUFFER_ACCELERATION=", 29) == 0)
                continue;
            const std::string_view entry(*e);
            if (std::any_of(unsetVariables.begin(), unsetVariables.end(), [&](const std::string& name) {
                    return entry.size() > name.size() && entry.substr(0, name.size()) == name &&
                           entry[name.size()] == '=';
                }))
                continue;
            env.emplace_back(*e);
        }
        env.push_back("XDG_DATA_HOME=" + Path("xdg"));
        env.push_back("SDL_FRAMEBUFFER_ACCELERATION=0");
        for (const std::string& e : extraEnv_) {
            const std::string key = e.substr(0, e.find('=') + 1);
            std::erase_if(env, [&](const std::string& have) { return have.starts_with(key); });
            env.push_back(e);
        }
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);

        std::vector<std::string> argv = {GLIMRA_BINARY};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> argp;
        for (auto& a : argv) argp.push_back(a.data());
        argp.push_back(nullptr);

        const std::string outPath = Path("stdout.txt"), errPath = Path("stderr.txt");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        Outcome o;
        const int rc = posix_spawn(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) {
            ADD_FAILURE() << "cannot start " << argp[0] << ": " << std::strerror(rc);
            return o;
        }
        int wstatus = 0;
        while (waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
        }
        if (WIFEXITED(wstatus)) o.status = WEXITSTATUS(wstatus);
        o.out = ReadAll(outPath);
        o.err = ReadAll(errPath);
        return o;
    }

    // Runs the program headless on the fixed step with `script` and the test's data folder.
    Outcome RunScript(const std::string& script, std::vector<std::string> extra = {}) {
        WriteAll(dir_ / "s.txt", script);
        std::vector<std::string> args = {"--headless", "--fixed-step", "--data",
                                         Path("data"), "--script",     Path("s.txt")};
        args.insert(args.end(), extra.begin(), extra.end());
        return Run(args);
    }

    fs::path dir_;
    // "NAME=value" entries the program's environment gets besides (or instead of) the test's own.
    std::vector<std::string> extraEnv_;
};

inline const json* FindNode(const json& node, const std::string& name) {
    if (node.value("name", "") == name) return &node;
    for (const auto& ch : node["children"])
        if (const json* f = FindNode(ch, name)) return f;
    return nullptr;
}

// The lines of a script, each ended by a newline.
inline std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) text += l + "\n";
    return text;
}

inline json ReadJson(const std::string& path) { return json::parse(ReadAll(path), nullptr, false); }

}  // namespace program_support
