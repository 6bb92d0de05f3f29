// The manager's window on the fake platform, together with the real output window.
#include "core/convert/convert.h"
#include "core/output/frmPlayer.h"
#include "core/output/output_hooks.h"
#include "core/playlist/TimePicker.h"
#include "core/playlist/frmPlaylist.h"
#include "core/store/store.h"
#include "platform/forms.h"
#include "support/fake_platform.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace station;
using namespace station::playlist;
using station::testing::FakeMediaPlayer;
using station::testing::FakePlatform;

namespace {

// Players made while a FakePlatform lives are taken to be FakeMediaPlayer objects; the cast
// reaches the fake's url, finish and setPositionQuietly.
FakeMediaPlayer& fake(MediaPlayer& p) { return static_cast<FakeMediaPlayer&>(p); }

} // namespace

TEST(PlaylistWindow, DesignCaptionsAndColumns)
{
    FakePlatform fp;
    frmPlaylist& w = Forms::get<frmPlaylist>();
    EXPECT_EQ(w.windowTitle(), "Playlist manager");
    EXPECT_EQ(w.chkRendomPlay->text(), "Random play  ");
    EXPECT_EQ(w.chkFolderPlay->text(), "Play from folder");
    EXPECT_EQ(w.chkTime->text(), "Enable time schedule");
    EXPECT_EQ(w.chkDaySchedule->text(), "Enable day schedule");
    EXPECT_EQ(w.chkLastPlay->text(), "Play from last position");
    EXPECT_EQ(w.chkPreview->text(), "Preview");
    EXPECT_EQ(w.chkOneAfterAnother->text(), "Play one after another");
    EXPECT_EQ(w.ChkQuickPlay->text(), "Enable Quick player");
    EXPECT_EQ(w.ThemedButton1->text(), "Set selected playlist to play");
    EXPECT_EQ(w.vkCommand2->text(), "Add schedule");
    EXPECT_EQ(w.fraPlaylist->objectName(), "frmPlaylist");
    EXPECT_EQ(w.fraPlaylist->title(), "Playlist- ");
    QStringList columns;
    // Column numbers start at 1, so the loop runs up to ColumnCount inclusive.
    for (int c = 1; c <= w.ListPlay->ColumnCount(); ++c) columns << w.ListPlay->ColumnText(c);
    EXPECT_EQ(columns, (QStringList{"Start Time", "Duration", "End Time", "File Name", "File Path"}));
    EXPECT_EQ(w.ListSchedule->ColumnText(1), "Date & Time");
    EXPECT_EQ(w.ListSchedule->ColumnText(2), "Play list");
    EXPECT_EQ(w.cmbPlaylist->currentText(), "Select playlist");
    EXPECT_TRUE(w.Player->mute());
    EXPECT_TRUE(w.Player->stretchToFit());
    EXPECT_FALSE(w.btnAdd->isEnabled());
    // The quick-play group and Command3 lie beyond the right edge of the client area.
    EXPECT_GE(w.fraQuickPlay->x(), w.width());
    EXPECT_GE(w.Command3->x(), w.width());
    // The schedule date picker opens on the fake clock's current date.
    EXPECT_EQ(w.dpSDate->Value(), fp.fakeClock.now().date());

    // The caption clock writes the time in the system's own time format, not as a start-time text.
    fp.fakeClock.jump(std::chrono::seconds(11 * 3600 + 5 * 60 + 7));   // 21:05:07
    // The caption is refreshed by a once-a-second tick, so a one-second advance after the jump
    // shows 21:05:08 rather than 21:05:07.
    fp.fakeClock.advanceMs(1000);
    const QString now = convert::timeText(QTime(21, 5, 8));
    EXPECT_EQ(w.windowTitle(), "Playlist- " + now);
    EXPECT_EQ(w.lblTime->text(), now);
    // The literal text holds only under the C locale; in other locales timeText decides the form,
    // and the checks above already compare against it.
    if (QLocale::system().language() == QLocale::C) {
        EXPECT_EQ(now, "21:05:08");
    }
}

TEST(PlaylistWindow, PlaysAFolderOneAfterAnotherOnTheOutputAndKeepsGoingWhenClosed)
{
    FakePlatform fp;
    for (auto f : {"a.avi", "b.avi", "c.avi"}) fp.writeFile(QString("Media/") + f, "x");
    // FolderPath points at the three files. The window reads these settings when Forms::get first
    // builds it, which is why both check boxes come up ticked.
    fp.writeFile("Settings.ini", QString("[Playlist]\r\nFolderPath=%1\r\nPlayLocation=1\r\nOneAfterAnother=1\r\n")
                                     .arg(fp.path("Media")).toUtf8());
    frmPlaylist& w = Forms::get<frmPlaylist>();
    EXPECT_TRUE(w.chkFolderPlay->isChecked());
    EXPECT_TRUE(w.chkOneAfterAnother->isChecked());
    w.show();
    w.close();                                  // hides only
    EXPECT_TRUE(Forms::isLoaded<frmPlaylist>());
    EXPECT_FALSE(w.isVisible());
    // Closing only hides the form: it stays loaded, and unload returns false instead of taking it
    // down.
    EXPECT_FALSE(Forms::unload<frmPlaylist>());

    // PlayNext puts b.avi on the output player. Each finish plus 500 ms of ticks lets the
    // end-of-item rule start the next file, and after c.avi the folder wraps to a.avi at list
    // index 0.
    w.PlayNext();
    frmPlayer& out = Forms::get<frmPlayer>();
    FakeMediaPlayer& player = fake(*out.Player);
    EXPECT_EQ(player.url(), fp.path("Media/b.avi"));
    EXPECT_TRUE(w.Timer4().isEnabled());
    player.finish();
    fp.fakeClock.advanceMs(500);
    EXPECT_EQ(player.url(), fp.path("Media/c.avi"));
    player.finish();
    fp.fakeClock.advanceMs(500);
    EXPECT_EQ(player.url(), fp.path("Media/a.avi"));
    EXPECT_EQ(w.FileList->ListIndex(), 0);

    // The slider follows the output.
    player.setPositionQuietly(12);
    // The window's one-second tick reads the output's length and position into the slider.
    fp.fakeClock.advanceMs(1000);
    EXPECT_EQ(w.SldPlayer->Max(), 60);
    EXPECT_EQ(w.SldPlayer->Value(), 12);
}

TEST(PlaylistWindow, EntryListMirrorsTheEngineAndTheOperatorsClicks)
{
    FakePlatform fp;
    QDir().mkpath(fp.path("Playlist"));
    Rows rows;
    for (int i = 1; i <= 3; ++i) {
        const QString path = fp.writeFile(QString("Lib/e%1.avi").arg(i), "x");
        // The starts run from 01:00 PM to 03:00 PM, so Text(i) shows the order of the rows after
        // any move.
        rows.push_back({QString("0%1:00:00 PM").arg(i), "0:1:0", QString("0%1:01:00 PM").arg(i), QString("e%1").arg(i), path});
    }
    fp.writeFile("Playlist/day.plt", playlistText(rows));
    fp.writeFile("Settings.ini", "[Playlist]\r\nLastPlaylist=day.plt\r\n");
    frmPlaylist& w = Forms::get<frmPlaylist>();
    ASSERT_EQ(w.ListPlay->Count(), 3);
    EXPECT_EQ(w.fraPlaylist->title(), "Playlist- day");
    // SubItem counts from the first column after Start Time, so sub-item 4 is File Path.
    EXPECT_EQ(w.ListPlay->SubItem(2, 4), fp.path("Lib/e2.avi"));
    EXPECT_EQ(w.ListPlay->SmallIcon(2), 1);
    // PlayNext starts at the first entry and marks it as the selected row.
    w.PlayNext();
    EXPECT_EQ(w.ListPlay->SelectedItem(), 1);

    // The operator selects rows 2 and 3 and moves them to the top.
    w.ListPlay->SetSelectedItem(2);
    w.ListPlay->SetSelected(3, true);
    // The two selected rows go to the top, with row 3 ending first and row 2 second.
    w.btnMostUp->click();
    EXPECT_EQ(w.ListPlay->Text(1), "03:00:00 PM");
    EXPECT_EQ(w.ListPlay->Text(2), "02:00:00 PM");
    // Reopening day.plt and comparing the file with the list shows that the move was written back
    // to the playlist file.
    OpenPlaylist("day.plt");
    EXPECT_EQ(readPlaylist(IniPlaylist()), w.manager().ctx.listPlay.rows());

    // A click on a row plays it.
    w.ListPlay->SetSelectedItem(3);
    // After the move, row 3 holds e1, so clicking it plays e1.avi: the path comes from the row's
    // content, not its old place.
    w.ListPlay->ItemClick(3);
    EXPECT_EQ(fake(*Forms::get<frmPlayer>().Player).url(), fp.path("Lib/e1.avi"));
}

TEST(PlaylistWindow, OptionClicksAndDaySchedule)
{
    FakePlatform fp;
    QDir().mkpath(fp.path("Playlist"));
    fp.writeFile("Playlist/night.plt", "");
    frmPlaylist& w = Forms::get<frmPlaylist>();
    // Ticking the time schedule writes TimeON=1 to Settings.ini and starts the find timer of the
    // manager's time schedule.
    w.chkTime->click();
    EXPECT_EQ(IniSett().ReadValue("Playlist", "TimeON"), "1");
    EXPECT_TRUE(w.manager().timeSchedule.timerFind().isEnabled());
    // The playlist combo lists the .plt files in the Playlist folder, and night.plt is the only
    // one.
    EXPECT_EQ(w.cmbPlaylist->count(), 1);
    w.cmbPlaylist->setCurrentIndex(0);
    w.dpSDate->SetValue(QDate(2026, 12, 31));
    w.dpSTime->SetValue(QTime(21, 0, 0));
    // Add schedule takes the chosen playlist with the picked date and time; the row's key text is
    // built by convert::scheduleKey.
    w.vkCommand2->click();
    ASSERT_EQ(w.ListSchedule->Count(), 1);
    EXPECT_EQ(w.ListSchedule->Text(1), convert::scheduleKey(QDate(2026, 12, 31), QTime(21, 0, 0)));
    EXPECT_EQ(w.ListSchedule->SubItem(1, 1), "night.plt");
    w.ListSchedule->SetSelectedItem(1);
    // vkCommand3 removes the selected schedule row.
    w.vkCommand3->click();
    EXPECT_EQ(w.ListSchedule->Count(), 0);
}

TEST(TimePickerControl, GivesStartTimeText)
{
    FakePlatform fp;
    TimePicker tp;
    // A fresh picker shows midnight as 12:00:00 AM.
    EXPECT_EQ(tp.GetTime(), "12:00:00 AM");
    // The hour list has 13 entries, with 12 both first and last.
    EXPECT_EQ(tp.CmbHH->count(), 13);
    EXPECT_EQ(tp.CmbHH->itemText(0), "12");
    EXPECT_EQ(tp.CmbHH->itemText(12), "12");
    EXPECT_EQ(tp.CmbMM->count(), 60);
    EXPECT_EQ(tp.Label8->text(), "Play time");
    tp.CmbHH->setCurrentText("09");
    tp.CmbMM->setCurrentText("05");
    tp.cmbSS->setCurrentText("59");
    tp.cmbAMPM->setCurrentText("PM");
    // GetTime joins hour, minute, second and AM/PM into the same start-time text the playlist rows
    // use.
    EXPECT_EQ(tp.GetTime(), "09:05:59 PM");
}
