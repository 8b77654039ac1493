/*
 * Checks a lock, keyed by title and folder, that lets one holder in at a time. Separate lock
 * objects in one process compete just as separate processes do, and a forked child shows that the
 * lock ends with its holder. The remaining tests cover the file name made from a title and a
 * folder that cannot be used.
 */
#include "platform/Source/Host/InstanceLock.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace Tovra::Test
{
TEST(InstanceLock, SecondLockOnTheSameTitleIsRefused)
{
    CScratchFolder folder("lock_same");
    CInstanceLock first;
    CInstanceLock second;
    CInstanceLock other;
    EXPECT_EQ(first.Acquire("TOVRA|Game", folder.Path().string()), CInstanceLock::ACQUIRED);
    EXPECT_EQ(second.Acquire("TOVRA|Game", folder.Path().string()), CInstanceLock::HELD_ELSEWHERE);
    // A copy running in another language has another title and does not see this one.
    EXPECT_EQ(other.Acquire("TOVRA|Spiel", folder.Path().string()), CInstanceLock::ACQUIRED);
    first.Release();
    EXPECT_EQ(second.Acquire("TOVRA|Game", folder.Path().string()), CInstanceLock::ACQUIRED);
}

TEST(InstanceLock, LockIsFreeAfterTheHolderDies)
{
    CScratchFolder folder("lock_dies");
    const std::string path = folder.Path().string();
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    // The child takes the lock and reports through the pipe, so the parent does not try before the
    // lock is held. It then waits for ever, and only the kill ends it, without running the
    // destructor of its lock.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        CInstanceLock held;
        const char answer = held.Acquire("TOVRA|Game", path) == CInstanceLock::ACQUIRED ? '1' : '0';
        (void)!write(ready[1], &answer, 1);
        for (;;)
        {
            pause();
        }
    }
    // With the parent's write end closed, a child that dies early makes the read return 0 instead
    // of blocking.
    close(ready[1]);
    char answer = 0;
    ASSERT_EQ(read(ready[0], &answer, 1), 1);
    close(ready[0]);
    ASSERT_EQ(answer, '1');

    CInstanceLock mine;
    EXPECT_EQ(mine.Acquire("TOVRA|Game", path), CInstanceLock::HELD_ELSEWHERE);
    kill(child, SIGKILL);
    int status = 0;
    // The kill does not wait for the process to end; the wait does, so the lock is surely gone
    // before the next attempt.
    waitpid(child, &status, 0);
    EXPECT_EQ(mine.Acquire("TOVRA|Game", path), CInstanceLock::ACQUIRED);
}

TEST(InstanceLock, TitleCharactersThatCannotNameAFileAreReplaced)
{
    EXPECT_EQ(CInstanceLock::LockFilePath("TOVRA|A/B", "/run/x"), "/run/x/TOVRA|A_B.lock");
}

TEST(InstanceLock, UnwritableFolderIsReportedAsUnavailable)
{
    CInstanceLock lock;
    EXPECT_EQ(lock.Acquire("TOVRA|Game", "/nonexistent/folder"), CInstanceLock::UNAVAILABLE);
}
} // namespace Tovra::Test
