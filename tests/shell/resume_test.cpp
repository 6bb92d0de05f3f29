// Start-up with the playlist manager: the resume of the last programme, also while the control window stays
// hidden, and "Start broadcast".
#include "core/output/frmPlayer.h"
#include "core/playlist/frmPlaylist.h"
#include "station_fixture.h"
#include <QMdiSubWindow>
#include <QPushButton>

using namespace station;
using namespace station::testing;

namespace {

// Writes two one-byte media files and Day.plt, in CRLF lines, with two ten-second entries at
// 09:00:00 and 09:00:10 whose Path rows name them. a and b keep those paths to compare with the
// player's url.
class Resume : public StationTest {
protected:
    void playlist()
    {
        a = fake.writeFile(QStringLiteral("media/a.mp4"), "x");
        b = fake.writeFile(QStringLiteral("media/b.mp4"), "x");
        fake.writeFile(QStringLiteral("Playlist/Day.plt"),
                       "\r\n[09:00:00 AM]\r\nDuration=0:0:10\r\nEndTime=09:00:10 AM\r\nFileName=a\r\nPath=" +
                           a.toUtf8() + "\r\n\r\n[09:00:10 AM]\r\nDuration=0:0:10\r\nEndTime=09:00:20 AM\r\n"
                                        "FileName=b\r\nPath=" + b.toUtf8() + "\r\n");
    }
    QString url() { return Forms::get<frmPlayer>().Player->url(); }
    QString a, b;
};

TEST_F(Resume, LastPlayResumesWhileTheControlWindowStaysHidden)
{
    playlist();
    // LastPlay=1 with LastPlaySchdule=2 resumes at the second entry, so the player holds b.
    // StartUp=0 keeps the control window hidden, and the playlist manager is loaded unshown inside
    // an MDI sub-window.
    frmMid& m = load("[Settings]\nStartUp=0\nShowMouse=1\nShowTaskbar=1\n[Output]\nShow=True\n"
                     "[Playlist]\nLastPlay=1\nPlayLocation=0\nLastPlaylist=Day.plt\nLastPlaySchdule=2\n");
    EXPECT_FALSE(m.isVisible());
    ASSERT_TRUE(Forms::isLoaded<frmPlaylist>());
    frmPlaylist& p = Forms::get<frmPlaylist>();
    EXPECT_FALSE(p.isVisible());
    EXPECT_NE(qobject_cast<QMdiSubWindow*>(p.parentWidget()), nullptr);
    EXPECT_EQ(url(), b);
    EXPECT_TRUE(Forms::get<frmPlayer>().isVisible());
}

TEST_F(Resume, OnlyTheExactOneResumes)
{
    playlist();
    // Only the text 1 resumes: 0, empty, True and 01 all leave the playlist manager unloaded.
    for (const char* value : {"0", "", "True", "01"}) {
        load(kPlain + "[Playlist]\nLastPlaylist=Day.plt\nLastPlaySchdule=1\nLastPlay=" + value + "\n");
        EXPECT_FALSE(Forms::isLoaded<frmPlaylist>()) << value;
        Forms::unloadAll();
    }
}

TEST_F(Resume, StartBroadcastPlaysTheNextEntryAndStopStopsIt)
{
    playlist();
    frmMid& m = load(kPlain + "[Output]\nShow=True\n[Playlist]\nLastPlaylist=Day.plt\nPlayLocation=0\n");
    ASSERT_FALSE(Forms::isLoaded<frmPlaylist>());
    // Each ThemedButton5 click loads the manager if needed and plays the next entry, a then b;
    // ThemedButton6 adds exactly one stop to the fake player.
    m.ThemedButton5->click();
    EXPECT_TRUE(Forms::isLoaded<frmPlaylist>());
    EXPECT_EQ(url(), a);
    m.ThemedButton5->click();
    EXPECT_EQ(url(), b);
    auto* player = static_cast<FakeMediaPlayer*>(Forms::get<frmPlayer>().Player.get());
    const int stops = player->stops;
    m.ThemedButton6->click();
    EXPECT_EQ(player->stops, stops + 1);
}

TEST_F(Resume, PlaylistManagerEntryShowsItInside)
{
    frmMid& m = load("[Settings]\nStartUp=0\nShowMouse=1\nShowTaskbar=1\n");
    // The menu entry also makes the hidden control window visible, with the manager shown in a
    // sub-window inside it.
    m.click(QStringLiteral("mnuPlayList"));
    EXPECT_TRUE(m.isVisible());
    EXPECT_TRUE(Forms::get<frmPlaylist>().isVisible());
    EXPECT_NE(qobject_cast<QMdiSubWindow*>(Forms::get<frmPlaylist>().parentWidget()), nullptr);
}

} // namespace
