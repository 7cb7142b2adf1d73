// The folder lock between processes: its exclusive grant is atomic. Two
// copies that both run (each holding the lock shared) and ask for it at once,
// again and again, are never granted it, never lose their shared lock and
// never wait; copies that take turns asking with nothing held between are
// never granted it together.
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/temp_dir.h"
#include "records/folder_lock.h"

namespace qorvel {

namespace {

constexpr int kRounds = 20000;

// What a child saw; in memory shared by the processes.
struct Tally {
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    std::atomic<int> sharing{0};   // processes holding the lock shared before they ask
    std::atomic<int> finished{0};  // processes through their rounds, still holding it
    std::atomic<int> holders{0};   // processes holding the lock exclusively now
    std::atomic<int> granted{0};   // grants to copies that both ran
    std::atomic<int> lost{0};      // rounds that ended without the shared lock
    std::atomic<int> together{0};  // grants while another process held it too
    std::atomic<int> turns{0};     // grants to copies taking turns
};

// Runs `body` in `count` children that start together; false when one did not
// end well within the time (a wait that never ends).
bool RunTogether(Tally& tally, int count, const std::function<void()>& body) {
    std::vector<pid_t> children;
    for (int i = 0; i < count; ++i) {
        const pid_t pid = fork();
        if (pid == 0) {
            alarm(120);  // a lock that blocks ends the child instead of the test
            ++tally.ready;
            while (!tally.go.load()) {
            }
            body();
            _exit(0);
        }
        children.push_back(pid);
    }
    while (tally.ready.load() < count) {
    }
    tally.go = true;
    bool ok = true;
    for (const pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    return ok;
}

class FolderLockRaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        void* memory = mmap(nullptr, sizeof(Tally), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        ASSERT_NE(memory, MAP_FAILED);
        tally_ = new (memory) Tally;
    }
    void TearDown() override { munmap(tally_, sizeof(Tally)); }
    std::string LockPath() const { return dir_.path() + "Vorn.db.lock"; }

    TempDir dir_;
    Tally* tally_ = nullptr;
};

}  // namespace

TEST_F(FolderLockRaceTest, TwoRunningCopiesAskingAtOnceAreNeverGrantedTheLock) {
    Tally& tally = *tally_;
    const std::string path = LockPath();
    ASSERT_TRUE(RunTogether(tally, 2, [&] {
        FolderLock lock;
        if (!lock.Open(path) || !lock.TryShared()) _exit(3);
        // Both copies run before either asks.
        ++tally.sharing;
        while (tally.sharing.load() < 2) {
        }
        for (int i = 0; i < kRounds; ++i) {
            if (lock.TryExclusive()) {
                ++tally.granted;
                lock.BackToShared();
            }
            if (lock.Held() != FolderLock::State::kShared) ++tally.lost;
        }
        // Both copies run until both have asked for the last time.
        ++tally.finished;
        while (tally.finished.load() < 2) {
        }
    }));
    EXPECT_EQ(tally.granted.load(), 0);
    EXPECT_EQ(tally.lost.load(), 0);

    // With the other copy idle the asking copy is refused too, and keeps its lock.
    FolderLock idle;
    ASSERT_TRUE(idle.Open(path));
    ASSERT_TRUE(idle.TryShared());
    tally.ready = 0;
    tally.go = false;
    ASSERT_TRUE(RunTogether(tally, 1, [&] {
        FolderLock lock;
        if (!lock.Open(path) || !lock.TryShared()) _exit(3);
        for (int i = 0; i < kRounds; ++i) {
            if (lock.TryExclusive()) ++tally.granted;
            if (lock.Held() != FolderLock::State::kShared) ++tally.lost;
        }
    }));
    EXPECT_EQ(tally.granted.load(), 0);
    EXPECT_EQ(tally.lost.load(), 0);
}

TEST_F(FolderLockRaceTest, CopiesTakingTurnsAreNeverGrantedItTogether) {
    Tally& tally = *tally_;
    const std::string path = LockPath();
    ASSERT_TRUE(RunTogether(tally, 3, [&] {
        for (int i = 0; i < kRounds / 4; ++i) {
            FolderLock lock;
            if (!lock.Open(path)) _exit(3);
            if (!lock.TryExclusive()) continue;
            ++tally.turns;
            if (++tally.holders > 1) ++tally.together;
            --tally.holders;
        }
    }));
    EXPECT_EQ(tally.together.load(), 0);
    EXPECT_GT(tally.turns.load(), 0);
}

}  // namespace qorvel
