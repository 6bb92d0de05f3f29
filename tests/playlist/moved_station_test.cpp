// A station whose folder was moved (or whose playlists were written on Windows) plays its programmes from where they
// lie now; a playlist or play folder with nothing that can play is told, once per episode.
#include "test_station.h"
#include "platform/appfolder/stored_paths.h"
#include <QFile>
#include <chrono>
#include <gtest/gtest.h>

using namespace station;
using namespace station::playlist;
using namespace station::playlist::testing;

namespace {

QByteArray fileText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QString kAm9 = QStringLiteral("09:00:00 AM"), kAm10 = QStringLiteral("10:00:00 AM"),
              kAm11 = QStringLiteral("11:00:00 AM");

} // namespace

TEST(MovedStation, AStoredPathIsFoundByItsEndUnderTheStationsFolder)
{
    Station st;
    const QString news = st.file("Programmes/news.mp4");
    const QString quiz = st.file("Programmes/Shows/quiz.mp4");
    st.file("clip.mp4");
    struct {
        const char* stored;
        bool folder;
        QString found;
    } cases[] = {
        {"/old/station/Programmes/news.mp4", false, news},
        {"C:\\Merivon\\Programmes\\news.mp4", false, news},          // written on Windows
        {"/old/station/Programmes/Shows/quiz.mp4", false, quiz},
        {"/srv\\Programmes/Shows\\quiz.mp4", false, quiz},
        {"/old/station/programmes/news.mp4", false, {}},             // names are matched as they are written
        {"/old/station/Programmes/gone.mp4", false, {}},
        {"/old/station/clip.mp4", false, {}},                        // a bare name is no evidence
        {"/old/station/Programmes/../Programmes/news.mp4", false, {}},
        {"/old/station/Programmes/Shows", false, {}},                // a folder is no file
        {"", false, {}},
        {"/old/station/Programmes", true, st.fp.path("Programmes")},
        {"D:\\Merivon\\Programmes\\Shows\\", true, st.fp.path("Programmes/Shows")},
        {"/old/station/Gone", true, {}},
        {"/old/station/Programmes/news.mp4", true, {}},              // a file is no folder
    };
    for (const auto& c : cases)
        EXPECT_EQ(movedStationPath(QString::fromLatin1(c.stored), c.folder), c.found)
            << c.stored << (c.folder ? " (folder)" : "");
}

// The station was laid, run and moved: its playlist and Settings.ini keep the old absolute paths. The resume and the
// next items play the programmes where they lie now, and nothing is told; the stored files stay as written.
TEST(MovedStation, APlaylistWrittenBeforeTheMovePlaysFromTheNewPlace)
{
    Station st;
    const QString a = st.file("Programmes/a.avi"), b = st.file("Programmes/b.avi");
    const QString plt = st.playlist("Day.plt", {{kAm9, "/old/station/Programmes/a.avi"},
                                                {kAm10, "C:\\Merivon\\Programmes\\b.avi"}});
    const QByteArray written = fileText(plt);
    st.settings("[Playlist]\r\nLastPlaylist=Day.plt\r\nLastPlay=1\r\nLastPlaySchdule=1\r\nLastPositionSchdule=7\r\n"
                "FolderPath=/old/station/Programmes\r\n");
    st.load();
    EXPECT_EQ(st.played, QStringList{a});
    EXPECT_EQ(st.out().startedAt, 7);
    st.m->PlayNext();
    st.m->PlayNext();
    EXPECT_EQ(st.played, (QStringList{a, b, a}));
    // The operator's click on an entry plays it from the new place too.
    st.ctx().listPlay.selectOnly(2);
    st.engine().ListPlay_Click();
    EXPECT_EQ(st.played.value(st.played.size() - 1), b);
    EXPECT_TRUE(st.fp.fakeDialogs.noticed.empty());
    EXPECT_EQ(fileText(plt), written);
    EXPECT_EQ(st.setting("FolderPath"), "/old/station/Programmes");
}

TEST(MovedStation, AFolderStoredBeforeTheMovePlaysFromTheNewPlace)
{
    Station st;
    const QString a = st.file("Programmes/a.avi"), b = st.file("Programmes/b.avi");
    st.settings("[Playlist]\r\nFolderPath=/old/station/Programmes\r\nPlayLocation=1\r\nLastPlay=1\r\n"
                "LastPlayFolder=1\r\n");
    st.load();
    EXPECT_EQ(st.played, QStringList{b});
    st.m->PlayNext();
    EXPECT_EQ(st.played, (QStringList{b, a}));
    EXPECT_TRUE(st.fp.fakeDialogs.noticed.empty());
}

// Nothing of the playlist can play: said on standard error and in a notice, naming the playlist, how many files are
// missing and the first of them; said once while it lasts, and again once something of it played, or the next day.
TEST(NothingToPlay, APlaylistIsToldOncePerEpisode)
{
    for (const bool random : {false, true}) {
        Station st;
        const QString a = st.fp.path("Shows/a.avi"), b = st.fp.path("Shows/b.avi");
        st.playlist("Day.plt", {{kAm9, a}, {kAm10, b}, {kAm11, a}});
        st.settings(QStringLiteral("[Playlist]\r\nLastPlaylist=Day.plt\r\nRendomPlay=%1\r\n").arg(random ? 1 : 0));
        st.load();
        st.randoms = {1, 1, 2, 2, 2, 2};
        auto& told = st.fp.fakeDialogs.noticed;
        const std::string mode = random ? "random" : "in order";

        ::testing::internal::CaptureStderr();
        st.m->PlayNext();
        const std::string said = ::testing::internal::GetCapturedStderr();
        ASSERT_EQ(told.size(), 1u) << mode;
        EXPECT_EQ(told[0].text, "All 2 files of the playlist are missing; the first is " + a) << mode;
        EXPECT_EQ(told[0].subject, st.fp.path("Playlist/Day.plt"));
        EXPECT_EQ(told[0].title, "Nothing to play");
        EXPECT_EQ(said, ("Nothing to play: " + told[0].text + " (" + told[0].subject + ")\n").toStdString());
        EXPECT_TRUE(st.fp.fakeDialogs.asked.empty());
        st.m->PlayNext();
        EXPECT_EQ(told.size(), 1u) << mode << ": the same episode";

        // A file comes back and plays, then goes again: a new episode.
        st.file("Shows/b.avi");
        st.m->PlayNext();
        EXPECT_EQ(st.played.value(st.played.size() - 1), b) << mode;
        QFile::remove(b);
        st.m->PlayNext();
        EXPECT_EQ(told.size(), 2u) << mode << ": missing again after a good file";
        st.m->PlayNext();
        EXPECT_EQ(told.size(), 2u) << mode;

        // The next day it is told again.
        st.fp.fakeClock.jump(std::chrono::hours(24));
        st.m->PlayNext();
        EXPECT_EQ(told.size(), 3u) << mode << ": a later day";
        if (!random) {
            EXPECT_EQ(st.played, QStringList{b}) << "in order, a missing file is never handed to the output";
        }
    }
}

TEST(NothingToPlay, AnEmptyPlaylistOrFolderIsTold)
{
    {
        Station st;
        st.playlist("Empty.plt", {});
        st.settings("[Playlist]\r\nLastPlaylist=Empty.plt\r\nLastPlay=1\r\nLastPlaySchdule=1\r\n");
        st.load();
        ASSERT_EQ(st.fp.fakeDialogs.noticeTexts(), QStringList{"The playlist has no entry to play."});
        EXPECT_EQ(st.fp.fakeDialogs.noticed[0].subject, st.fp.path("Playlist/Empty.plt"));
    }
    {
        Station st;
        const QString folder = st.fp.path("Shows");
        st.settings("[Playlist]\r\nPlayLocation=1\r\nFolderPath=" + folder + "\r\n");
        st.load();
        st.m->PlayNext();
        st.m->PlayNext();
        EXPECT_EQ(st.fp.fakeDialogs.noticeTexts(), QStringList{"The play folder is missing."});
        st.file("Shows/a.avi");
        st.m->PlayNext();
        EXPECT_EQ(st.played, QStringList{folder + "/a.avi"});
        QFile::remove(folder + "/a.avi");
        st.m->PlayNext();
        st.m->PlayNext();
        EXPECT_EQ(st.fp.fakeDialogs.noticeTexts(),
                  (QStringList{"The play folder is missing.", "The play folder holds no file to play."}));
        EXPECT_EQ(st.fp.fakeDialogs.noticed[1].subject, folder);
    }
}
