// Values written on the store's writer thread: off the calling thread, in order, the last value winning, and seen by
// reads before they reach the disk.
#include "core/store/ini_file.h"
#include "core/store/ini_later.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using station::IniFile;
using station::ini::LaterWrites;

namespace {

class LaterWritesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = dir.filePath(QStringLiteral("Settings.ini"));
        writeDisk("[VideoAd]\r\nAdTimeCount=7\r\nAdPlay=2\r\n");
        file.setFilePath(path);
        // The disk is busy: nothing is written until the test lets go.
        LaterWrites::get().hold(true);
    }
    void TearDown() override
    {
        LaterWrites::get().hold(false);
        LaterWrites::get().flush();
    }
    void writeDisk(const QByteArray& text)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QByteArray disk() const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void letGo()
    {
        LaterWrites::get().hold(false);
        LaterWrites::get().flush();
    }

    QTemporaryDir dir;
    QString path;
    IniFile file;
};

TEST_F(LaterWritesTest, TheCallReturnsBeforeTheDiskIsTouchedAndReadsSeeTheNewValue)
{
    ASSERT_TRUE(file.WriteValueLater(QStringLiteral("VideoAd"), QStringLiteral("AdTimeCount"), QStringLiteral("8")));
    EXPECT_EQ(disk(), QByteArray("[VideoAd]\r\nAdTimeCount=7\r\nAdPlay=2\r\n"));
    EXPECT_EQ(file.ReadValue(QStringLiteral("videoad"), QStringLiteral("adtimecount")), QStringLiteral("8"));
    IniFile other;   // another reader of the same file
    other.setFilePath(path);
    EXPECT_EQ(other.ReadValue(QStringLiteral("VideoAd"), QStringLiteral("AdTimeCount")), QStringLiteral("8"));
    letGo();
    EXPECT_EQ(disk(), QByteArray("[VideoAd]\r\nAdTimeCount=8\r\nAdPlay=2\r\n"));
}

// A value given again while the one before waits replaces it: one write, the last value.
TEST_F(LaterWritesTest, TheLastValueWinsWithOneWrite)
{
    const int before = LaterWrites::get().written();
    for (int n = 8; n <= 60; ++n)
        file.WriteValueLater(QStringLiteral("VideoAd"), QStringLiteral("AdTimeCount"), QString::number(n));
    file.WriteValueLater(QStringLiteral("Other"), QStringLiteral("Key"), QStringLiteral("x"));
    file.WriteValueLater(QStringLiteral("VIDEOAD"), QStringLiteral("ADTIMECOUNT"), QStringLiteral("61"));
    letGo();
    EXPECT_EQ(LaterWrites::get().written() - before, 2);
    EXPECT_EQ(disk().toStdString(), std::string("[VideoAd]\r\nAdTimeCount=61\r\nAdPlay=2\r\n\r\n[Other]\r\nKey=x\r\n"));
}

// A direct write of the same key after a waiting value is the newer one and stays.
TEST_F(LaterWritesTest, ADirectWriteAfterAWaitingValueWins)
{
    file.WriteValueLater(QStringLiteral("VideoAd"), QStringLiteral("AdTimeCount"), QStringLiteral("8"));
    file.WriteValueLater(QStringLiteral("VideoAd"), QStringLiteral("LastIndex"), QStringLiteral("3"));
    ASSERT_TRUE(file.WriteValue(QStringLiteral("VideoAd"), QStringLiteral("AdTimeCount"), QStringLiteral("0")));
    EXPECT_EQ(file.ReadValue(QStringLiteral("VideoAd"), QStringLiteral("AdTimeCount")), QStringLiteral("0"));
    letGo();
    EXPECT_EQ(file.ReadValue(QStringLiteral("VideoAd"), QStringLiteral("AdTimeCount")), QStringLiteral("0"));
    EXPECT_EQ(file.ReadValue(QStringLiteral("VideoAd"), QStringLiteral("LastIndex")), QStringLiteral("3"));
}

TEST_F(LaterWritesTest, RefusedNamesWriteNothing)
{
    EXPECT_FALSE(file.WriteValueLater(QStringLiteral("VideoAd"), QStringLiteral("a=b"), QStringLiteral("1")));
    EXPECT_FALSE(file.WriteValueLater(QStringLiteral("Video\nAd"), QStringLiteral("Key"), QStringLiteral("1")));
    letGo();
    EXPECT_EQ(disk(), QByteArray("[VideoAd]\r\nAdTimeCount=7\r\nAdPlay=2\r\n"));
}

// A value the thread cannot write is lost as a direct write's is, and said on standard error as a direct write's
// failure is: the file named once, with why its changes are not saved.
TEST_F(LaterWritesTest, AValueThatCannotBeWrittenIsSaidOnStandardError)
{
    struct {
        const char* what;
        const char* why;
    } cases[] = {
        {"a read-only file", "cannot be written (read-only, or its folder is)"},
        {"a folder in the file's place", "cannot be read, so it is not written over"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir own;
        const QString at = own.filePath(QStringLiteral("Settings.ini"));
        if (QByteArray(c.why).startsWith("cannot be written")) {
            QFile f(at);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("[VideoAd]\r\nAdTimeCount=7\r\n");
            f.close();
            ASSERT_TRUE(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        } else {
            ASSERT_TRUE(QDir().mkpath(at));
        }
        IniFile settings;
        settings.setFilePath(at);
        ::testing::internal::CaptureStderr();
        for (int n = 8; n <= 10; ++n) {
            settings.WriteValueLater(QStringLiteral("VideoAd"), QStringLiteral("AdTimeCount"), QString::number(n));
            letGo();
            LaterWrites::get().hold(true);
        }
        const std::string err = ::testing::internal::GetCapturedStderr();
        const std::string line = QFile::encodeName(at).toStdString() + " " + c.why + ": changes to it are not saved\n";
        EXPECT_EQ(err, line);
    }
}

} // namespace
