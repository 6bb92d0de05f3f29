// A writer killed at any moment leaves the old file or the new one: never half a file, never a lost key.
#include "core/store/ini_file.h"
#include "convert/qt_print.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

using station::IniFile;

namespace {

QString keyName(int k) { return QStringLiteral("Key %1").arg(k); }
QString valueOf(int k) { return QStringLiteral("value of key %1 ").arg(k).repeated(1 + k % 5); }

bool readInt(int fd, int32_t& v)
{
    char* p = reinterpret_cast<char*>(&v);
    size_t got = 0;
    while (got < sizeof v) {
        const ssize_t r = ::read(fd, p + got, sizeof v - got);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        got += size_t(r);
    }
    return true;
}

[[noreturn]] void writerChild(const QString& path, int first, int out)
{
    IniFile f;
    f.setFilePath(path);
    for (int k = first;; ++k) {
        if (!f.WriteValue(QStringLiteral("Crash"), keyName(k), valueOf(k))) ::_exit(3);
        // the key is on disk: tell the parent
        const int32_t n = k;
        if (::write(out, &n, sizeof n) != sizeof n) ::_exit(4);
    }
}

} // namespace

TEST(StoreCrash, AWriterKilledAtRandomMomentsNeverLosesAKey)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.path() + QStringLiteral("/Settings.ini");
    {
        // Enough sections that a write takes a while and a kill often lands inside one.
        QByteArray seed;
        for (int i = 0; i < 400; ++i)
            seed += "[Entry " + QByteArray::number(i) + "]\r\nPath=/media/programme-" + QByteArray::number(i) + ".avi\r\n\r\n";
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(seed);
    }

    std::mt19937 rng(20261214);
    int confirmed = 0; // keys 0 .. confirmed-1 were reported written
    int unreported = 0;
#if defined(__SANITIZE_ADDRESS__)
    const int rounds = 20; // a fork under AddressSanitizer costs ten times as much
#else
    const int rounds = 200;
#endif
    for (int round = 0; round < rounds; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            writerChild(path, confirmed, fds[1]);
        }
        ::close(fds[1]);
        // Let the child complete a few writes, then kill it a random moment into the next one.
        const int writes = int(rng() % 2);
        for (int i = 0; i < writes; ++i) {
            int32_t n = 0;
            ASSERT_TRUE(readInt(fds[0], n)) << "the writer stopped on its own in round " << round;
            ASSERT_EQ(n, confirmed);
            ++confirmed;
        }
        const unsigned spin = rng() % 400000;
        for (volatile unsigned i = 0; i < spin; i = i + 1) {
        }
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer failed with " << WEXITSTATUS(status);
        int32_t n = 0;
        while (readInt(fds[0], n)) { // writes that completed before the kill
            ASSERT_EQ(n, confirmed);
            ++confirmed;
        }
        ::close(fds[0]);

        IniFile check;
        check.setFilePath(path);
        const QStringList sections = check.sectionNames();
        ASSERT_EQ(sections.size(), confirmed > 0 ? 401 : 400) << "round " << round;
        ASSERT_EQ(check.ReadValue(QStringLiteral("Entry 399"), QStringLiteral("Path")), "/media/programme-399.avi");
        for (int k = 0; k < confirmed; ++k)
            ASSERT_EQ(check.ReadValue(QStringLiteral("Crash"), keyName(k)), valueOf(k)) << "round " << round;
        // the key being written when the kill came is there whole, or not at all
        const QString partial = check.ReadValue(QStringLiteral("Crash"), keyName(confirmed), QStringLiteral("<none>"));
        ASSERT_TRUE(partial == QStringLiteral("<none>") || partial == valueOf(confirmed)) << "round " << round;
        if (partial != QStringLiteral("<none>")) { // it reached the disk just before the kill
            ++confirmed;
            ++unreported;
        }
    }
    std::printf("[          ] %d kills, %d keys written (%d of them just before a kill)\n", rounds, confirmed, unreported);

    // Temporary files of the killed writers are cleared by the next writer.
    IniFile last;
    last.setFilePath(path);
    ASSERT_TRUE(last.WriteValue(QStringLiteral("Crash"), QStringLiteral("Done"), QStringLiteral("1")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({QStringLiteral("Settings.ini")}));
}
