#pragma once
// File modes stop every user but root, and the test machines run the suite as root: a test of what a read-only file
// or folder does runs itself again as an unprivileged user there, in a child process, and takes the child's result.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace testing_support {

/// The user and group the child runs as.
inline constexpr const char* kUnprivilegedUser = "nobody";
inline constexpr const char* kUnprivilegedGroup = "nogroup";

// Marks the running test skipped, saying why; the caller returns.
inline void SkipBecause(const std::string& why) { GTEST_SKIP() << why; }

/// Call first in the body of a test that needs file modes to hold, and return when it says true. As any user but
/// root it returns false and the body goes on. As root it runs this one test in a child process as
/// kUnprivilegedUser and returns true: the child's failures are this test's, and a child that cannot be started
/// skips the test saying why.
inline bool RanUnprivileged() {
    if (geteuid() != 0) return false;
    const std::string asRoot = std::string("runs as root, where file modes stop nothing, and cannot run as ") +
                               kUnprivilegedUser + " instead: ";
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter = std::string("--gtest_filter=") + info->test_suite_name() + "." + info->name();
    std::string self(4096, '\0');
    const ssize_t n = readlink("/proc/self/exe", self.data(), self.size() - 1);
    if (n <= 0) {
        SkipBecause(asRoot + "cannot find its own program");
        return true;
    }
    self.resize(static_cast<size_t>(n));
    std::vector<std::string> args = {"setpriv",
                                     std::string("--reuid=") + kUnprivilegedUser,
                                     std::string("--regid=") + kUnprivilegedGroup,
                                     "--clear-groups",
                                     "--",
                                     self,
                                     filter};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    // The child's report, in a file the child may write.
    char outPath[] = "/tmp/glimra_unprivileged_XXXXXX";
    const int fd = mkstemp(outPath);
    if (fd < 0) {
        SkipBecause(asRoot + "no file for its report: " + std::strerror(errno));
        return true;
    }
    fchmod(fd, 0666);
    close(fd);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath, O_WRONLY | O_TRUNC, 0);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, "setpriv", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        std::filesystem::remove(outPath);
        SkipBecause(asRoot + "cannot start setpriv: " + std::strerror(rc));
        return true;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    std::stringstream report;
    report << std::ifstream(outPath).rdbuf();
    std::filesystem::remove(outPath);
    const std::string text = report.str();
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // setpriv that cannot switch user or start the program says so and exits before any test runs.
    if (text.find("[==========]") == std::string::npos) {
        SkipBecause(asRoot + "setpriv ended with status " + std::to_string(code) + ": " + text);
        return true;
    }
    std::printf("Run again as %s, since file modes do not stop root:\n%s", kUnprivilegedUser, text.c_str());
    EXPECT_EQ(code, 0) << "the run as " << kUnprivilegedUser << " failed";
    EXPECT_NE(text.find("[  PASSED  ] 1 test."), std::string::npos)
        << "the run as " << kUnprivilegedUser << " passed nothing";
    return true;
}

}  // namespace testing_support
