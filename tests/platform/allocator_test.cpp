// Large blocks of changing sizes (the pictures of players and pages as sizes come and go), freed with small long-lived
// blocks allocated between them, must go back to the system: otherwise a station's memory creeps up for hours.
#include "platform/allocator.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

long residentKb()
{
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return -1;
    long size = 0, resident = 0;
    const int n = std::fscanf(f, "%ld %ld", &size, &resident);
    std::fclose(f);
    return n == 2 ? resident * (getpagesize() / 1024) : -1;
}

// Rounds of eight large blocks of one size, each followed by a small block that stays; then the large ones are freed.
void churn(std::vector<void*>& kept)
{
    for (int round = 0; round < 40; ++round) {
        const size_t size = size_t(256 + (round * 97) % 1800) * 1024;
        std::vector<void*> large;
        for (int i = 0; i < 8; ++i) {
            void* p = std::malloc(size + size_t(i) * 4096);
            std::memset(p, 1, size + size_t(i) * 4096);
            large.push_back(p);
            kept.push_back(std::malloc(64));
        }
        for (void* p : large) std::free(p);
    }
}

// Resident growth in kB of a fresh process that churns on its main thread and on a second one.
long growthInChild(bool tuned)
{
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        if (tuned) station::returnLargeBlocksToSystem();
        const long before = residentKb();
        std::vector<void*> keptMain, keptWorker;
        std::thread worker([&] { churn(keptWorker); });
        churn(keptMain);
        worker.join();
        const long growth = residentKb() - before;
        (void)!write(fds[1], &growth, sizeof growth);
        _exit(0);
    }
    close(fds[1]);
    long growth = -1;
    if (read(fds[0], &growth, sizeof growth) != sizeof growth) growth = -1;
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return growth;
}

TEST(Allocator, LargeBlocksOfChangingSizesGoBackToTheSystemOnceTuned)
{
    const long untuned = growthInChild(false);
    const long tuned = growthInChild(true);
    ASSERT_GE(untuned, 0);
    ASSERT_GE(tuned, 0);
    // The library's default keeps megabytes it no longer uses (this is the creep the tuning ends)...
    EXPECT_GT(untuned, 6 * 1024) << "the default allocator kept only " << untuned << " kB";
    // ...tuned, what stays is the small blocks and the second thread's own heap and stack.
    EXPECT_LT(tuned, 3 * 1024) << "tuned, the process kept " << tuned << " kB";
}

} // namespace
