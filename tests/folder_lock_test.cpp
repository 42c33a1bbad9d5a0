/*
 * Checks the three results of FolderLock::Take, which are Held, Busy and Failed, against real
 * folders. The fixture gives each test a fresh folder and removes it afterwards. A lock lasts as
 * long as the object that holds it, so the tests release one by leaving a scope.
 */
#include "platform/folder_lock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

using namespace glimra;
namespace fs = std::filesystem;

namespace {

class FolderLockTest : public testing::Test {
protected:
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        // The test name and process id keep runs side by side out of each other's folders.
        dir = fs::path(testing::TempDir()) / (std::string("lock_") + info->name() + "_" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        // A test may have taken away write permission, without which the folder's contents could
        // not be removed.
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }
    fs::path dir;
};

TEST_F(FolderLockTest, SecondTakeIsBusyUntilTheFirstEnds) {
    {
        FolderLock first = FolderLock::Take(dir.string());
        ASSERT_EQ(first.result(), FolderLock::Result::Held) << first.error();
        EXPECT_EQ(first.error(), "");
        // Refused even within the same process.
        const FolderLock second = FolderLock::Take(dir.string());
        EXPECT_EQ(second.result(), FolderLock::Result::Busy);
        // A moved lock is still the one lock.
        FolderLock moved = std::move(first);
        EXPECT_EQ(FolderLock::Take(dir.string()).result(), FolderLock::Result::Busy);
    }
    // Both `first` and `moved` are gone by now.
    EXPECT_EQ(FolderLock::Take(dir.string()).result(), FolderLock::Result::Held);
    EXPECT_TRUE(fs::is_empty(dir)) << "the lock leaves no file behind";
}

TEST_F(FolderLockTest, ReadOnlyFolderCanBeLocked) {
    // Without write permission, the lock cannot depend on creating a file inside.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    const FolderLock lock = FolderLock::Take(dir.string());
    EXPECT_EQ(lock.result(), FolderLock::Result::Held) << lock.error();
    EXPECT_EQ(FolderLock::Take(dir.string()).result(), FolderLock::Result::Busy);
}

TEST_F(FolderLockTest, MissingFolderOrAFileFails) {
    const FolderLock missing = FolderLock::Take((dir / "nowhere").string());
    EXPECT_EQ(missing.result(), FolderLock::Result::Failed);
    EXPECT_NE(missing.error(), "");
    { std::ofstream((dir / "file").string()) << "x"; }
    EXPECT_EQ(FolderLock::Take((dir / "file").string()).result(), FolderLock::Result::Failed);
}

}  // namespace
