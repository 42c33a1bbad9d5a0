// Kills a process that is writing the preference store, again and again, at random moments, and checks after each
// kill that the file is sound and holds exactly what was promised: the last acknowledged round or the one after it,
// never half a round.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/prefs.h"

extern char** environ;

using namespace glimra;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kMaxKills = 40;
// Well inside the minute the whole test may take, so that a slow round cannot push it over.
constexpr auto kBudget = std::chrono::seconds(40);

// The writer process, its stdout on a pipe, and the rounds it has acknowledged so far.
class Writer {
public:
    explicit Writer(const std::string& storePath) {
        int fds[2];
        if (pipe(fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addclose(&actions, fds[1]);
        std::string program = GLIMRA_CRASH_WRITER;
        std::string path = storePath;
        char* argv[] = {program.data(), path.data(), nullptr};
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        out_ = fds[0];
    }
    ~Writer() {
        if (pid_ > 0) Kill();
        if (out_ >= 0) close(out_);
    }
    bool Started() const { return pid_ > 0 && out_ >= 0; }

    // Reads acknowledgements until `count` have arrived or `deadline` passes; false once the writer's output ends.
    bool ReadUntil(Clock::time_point deadline, size_t count) {
        while (acks.size() < count) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) return true;
            pollfd p{out_, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left)) > 0 && !ReadSome()) return false;
        }
        return true;
    }

    // Kills the writer at once and collects everything it printed before it died; returns its wait status.
    int Kill() {
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        while (ReadSome()) {
        }
        return status;
    }

    std::vector<int32_t> acks;

private:
    bool ReadSome() {
        char chunk[4096];
        const ssize_t n = read(out_, chunk, sizeof chunk);
        if (n <= 0) return false;
        pending_.append(chunk, static_cast<size_t>(n));
        // A line is only an acknowledgement once it is complete.
        for (size_t end; (end = pending_.find('\n')) != std::string::npos; pending_.erase(0, end + 1))
            acks.push_back(std::stoi(pending_.substr(0, end)));
        return true;
    }

    pid_t pid_ = -1;
    int out_ = -1;
    std::string pending_;
};

std::string IntegrityCheck(const std::string& path) {
    sqlite3* db = nullptr;
    std::string verdict;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr);
        if (stmt && sqlite3_step(stmt) == SQLITE_ROW)
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        else
            verdict = sqlite3_errmsg(db);
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return verdict;
}

TEST(StoreCrash, KilledWriterLeavesTheLastAcknowledgedRoundOrTheNextWhole) {
    const fs::path dir = fs::path(testing::TempDir()) / ("store_crash_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / "prefs.db").string();

    const auto seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);

    const auto start = Clock::now();
    int32_t stored = 0;  // the counter found in the file after the previous kill
    int kills = 0;
    size_t acknowledged = 0;
    while (kills < kMaxKills && Clock::now() - start < kBudget) {
        Writer writer(path);
        ASSERT_TRUE(writer.Started());
        // Half the kills land at a random moment after start (opening, recovering, the first rounds), half right
        // after a random number of acknowledged rounds.
        bool open = true;
        if (kills % 2 == 0)
            open = writer.ReadUntil(Clock::now() + std::chrono::milliseconds(random() % 51), SIZE_MAX);
        else
            open = writer.ReadUntil(Clock::now() + std::chrono::seconds(10), 1 + random() % 300);
        const int status = writer.Kill();
        ++kills;
        ASSERT_TRUE(open) << "the writer stopped on its own";
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer failed, status " << status;
        for (size_t i = 0; i < writer.acks.size(); ++i)
            ASSERT_EQ(writer.acks[i], stored + 1 + static_cast<int32_t>(i)) << "the writer went on from the file";
        const int32_t lastAck = writer.acks.empty() ? stored : writer.acks.back();
        acknowledged += writer.acks.size();

        {
            auto sink = std::make_unique<CaptureSink>();
            const CaptureSink* capture = sink.get();
            Log log(std::move(sink));
            auto store = OpenSqlitePrefStore(path, log);
            for (const auto& line : capture->lines) ADD_FAILURE() << "kill " << kills << ": " << line.text;
            const int32_t a = store->GetInt("a");
            EXPECT_TRUE(a == lastAck || a == lastAck + 1) << "kill " << kills << ": " << a << " after ack " << lastAck;
            EXPECT_EQ(store->GetInt("b"), a) << "kill " << kills;
            EXPECT_EQ(store->GetInt("c"), a) << "kill " << kills;
            EXPECT_EQ(store->GetString("s", "0"), std::to_string(a)) << "kill " << kills;
            stored = a;
        }
        ASSERT_EQ(IntegrityCheck(path), "ok") << "kill " << kills;
        if (testing::Test::HasFailure()) break;
    }
    EXPECT_GT(acknowledged, 0u) << "no round was ever acknowledged: the kills proved nothing";
    EXPECT_GE(static_cast<size_t>(stored), acknowledged) << "every acknowledged round raised the counter";
    fs::remove_all(dir);
}

}  // namespace
