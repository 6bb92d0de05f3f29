// The store reads a file again only when it changed on disk.
#include "core/store/ini_disk.h"
#include "convert/qt_print.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <ctime>

using namespace station::ini;

namespace {

void put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Gives the file a modification time long past: the cache may then trust the file's stamp at once.
void ageFile(const QByteArray& path, long sec = 1000)
{
    struct timespec times[2] = {{sec, 5}, {sec, 5}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.constData(), times, 0), 0);
}

TEST(DiskCache, AnUnchangedFileIsParsedOnce)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/a.ini";
    const QByteArray native = QFile::encodeName(path);
    put(path, "[S]\nK=1\n");
    ageFile(native);
    DiskCache cache;
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(cache.current(native).sections.size(), 1u);
    EXPECT_EQ(cache.parses(), 1);

    // new times, same bytes: read again, not parsed again
    ageFile(native, 2000);
    EXPECT_EQ(cache.current(native).sections.size(), 1u);
    EXPECT_EQ(cache.parses(), 1);

    // same size, other bytes
    put(path, "[T]\nK=2\n");
    EXPECT_EQ(cache.current(native).sections[0].name, "T");
    EXPECT_EQ(cache.parses(), 2);

    // another file renamed over it
    put(path + ".new", "[U]\nK=3\n");
    ASSERT_TRUE(::rename(QFile::encodeName(path + ".new").constData(), native.constData()) == 0);
    EXPECT_EQ(cache.current(native).sections[0].name, "U");
    EXPECT_EQ(cache.parses(), 3);

    // gone, then back
    QFile::remove(path);
    EXPECT_TRUE(cache.current(native).sections.empty());
    put(path, "[V]\n");
    EXPECT_EQ(cache.current(native).sections[0].name, "V");
}

TEST(DiskCache, OwnWritesNeedNoParseFromDisk)
{
    QTemporaryDir dir;
    const QByteArray native = QFile::encodeName(dir.path() + "/b.ini");
    DiskCache cache;
    ASSERT_TRUE(cache.write(native, "[S]\nK=1\n"));
    const int afterWrite = cache.parses();
    for (int i = 0; i < 100; ++i) ASSERT_EQ(cache.current(native).sections.size(), 1u);
    EXPECT_EQ(cache.parses(), afterWrite); // re-checked against the disk while the clock has not ticked, not re-parsed
}

} // namespace

namespace {

TEST(DiskCache, OnlyTemporariesOfWritersThatEndedAreSwept)
{
    QTemporaryDir dir;
    const QString base = dir.path() + "/Settings.ini";
    // a process id that is surely free: a child that has ended and been reaped
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ASSERT_GT(gone, 0);
    ::waitpid(gone, nullptr, 0);
    const QString stale = dir.path() + QStringLiteral("/.Settings.ini.tmp-%1-0").arg(gone);
    const QString mine = dir.path() + QStringLiteral("/.Settings.ini.tmp-%1-0").arg(::getpid());
    const QString running = dir.path() + "/.Settings.ini.tmp-1-0"; // process 1 always runs
    const QString otherFile = dir.path() + QStringLiteral("/.Other.ini.tmp-%1-0").arg(gone);
    for (const QString& p : {stale, mine, running, otherFile}) put(p, "x");
    sweepStaleTemporaries(QFile::encodeName(base));
    EXPECT_FALSE(QFile::exists(stale));
    EXPECT_TRUE(QFile::exists(mine));
    EXPECT_TRUE(QFile::exists(running));
    EXPECT_TRUE(QFile::exists(otherFile));
}

} // namespace
