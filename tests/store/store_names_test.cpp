// The binders that take a name keep the store inside the name's folder: a name that could reach another file is
// refused where the path is built, so no window that binds a name read from a file can forget the check.
#include "core/store/store.h"
#include "support/fake_platform.h"
#include "convert/qt_print.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace station;
using station::testing::FakePlatform;

namespace {

struct Binder {
    const char* what;
    void (*bind)(const QString&);
    IniFile& (*object)();
    QString (*sub)(const QString&);   // the path below the program's folder for an accepted name
};

const Binder kBinders[] = {
    {"OpenPlaylist", [](const QString& n) { OpenPlaylist(n); }, IniPlaylist,
     [](const QString& n) { return "Playlist/" + n; }},
    {"OpenAdInfo", [](const QString& n) { OpenAdInfo(n); }, IniAd, [](const QString& n) { return "Ads/" + n + "/adinfo.ini"; }},
    {"OpenVideoAdInfo", [](const QString& n) { OpenVideoAdInfo(n); }, IniVideoAd,
     [](const QString& n) { return "VideoAd/" + n + "/adinfo.ini"; }},
    {"OpenAppFile", [](const QString& n) { OpenAppFile(n); }, IniApp, [](const QString& n) { return n; }},
};

struct NameCase {
    QString name;
    bool accepted;
};

const NameCase kNames[] = {
    {"News Night.plt", true},
    {"a..b.plt", true},            // dots inside a name are only dots
    {"..plt", true},
    {"Morning: 06-09.plt", true},   // blanks, colons and hyphens are names
    {"../Elsewhere.ini", false},
    {"..", false},
    {".", false},
    {"sub/inner.plt", false},
    {"/etc/station.ini", false},    // an absolute path
    {"..\\Outside.ini", false},
    {"C:\\Outside.ini", false},
    {QString("x") + QChar(0) + "y.plt", false},
};

} // namespace

TEST(StoreNames, BindersAcceptOneNameAndRefuseAnythingElse)
{
    FakePlatform fp;
    for (const Binder& b : kBinders) {
        for (const NameCase& c : kNames) {
            b.bind("Good");   // bound to a file before
            b.bind(c.name);
            if (c.accepted)
                EXPECT_EQ(b.object().filePath(), fp.appPath() + "/" + b.sub(c.name)) << b.what << " " << c.name.toStdString();
            else
                EXPECT_EQ(b.object().filePath(), QString()) << b.what << " " << c.name.toStdString();
        }
    }
}

// LastPlaylist=../Outside.ini: the playlist store neither reads nor writes the file beside the Playlist folder,
// nor the playlist bound before.
TEST(StoreNames, ARefusedNameReadsEmptyAndWritesNothing)
{
    FakePlatform fp;
    QDir(fp.appPath()).mkpath("Playlist");
    const QString outside = fp.writeFile("Outside.ini", "[08:00:00 AM]\nPath=/media/a.mp4\n");
    const QString before = fp.writeFile("Playlist/Day.plt", "[09:00:00 AM]\nPath=/media/b.mp4\n");
    OpenPlaylist("Day.plt");
    ::testing::internal::CaptureStderr();
    OpenPlaylist("../Outside.ini");
    EXPECT_EQ(IniPlaylist().ReadValue("08:00:00 AM", "Path"), "");
    EXPECT_EQ(IniPlaylist().ReadValue("09:00:00 AM", "Path"), "");
    EXPECT_FALSE(IniPlaylist().WriteValue("10:00:00 AM", "Path", "/media/c.mp4"));
    IniPlaylist().Sections().Add("11:00:00 AM");
    EXPECT_EQ(IniPlaylist().Sections().Count(), 0);
    const std::string said = ::testing::internal::GetCapturedStderr();

    for (const QString& f : {outside, before}) {
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        EXPECT_FALSE(text.contains("10:00:00 AM")) << f.toStdString();
        EXPECT_FALSE(text.contains("11:00:00 AM")) << f.toStdString();
    }
    EXPECT_EQ(QDir(fp.appPath()).entryList(QDir::Files), QStringList({"Outside.ini"}));
    EXPECT_NE(said.find("../Outside.ini"), std::string::npos) << said;
}

TEST(StoreNames, ARefusalIsSaidOnce)
{
    FakePlatform fp;
    ::testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) OpenAdInfo("../../once");
    IniAd().ReadValue("Info", "Active");
    IniAd().WriteValue("Info", "Active", "1");
    const std::string said = ::testing::internal::GetCapturedStderr();
    size_t lines = 0;
    for (char c : said) lines += c == '\n';
    EXPECT_EQ(lines, 1u) << said;
    EXPECT_NE(said.find("../../once"), std::string::npos) << said;
}
