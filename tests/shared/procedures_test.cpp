/*
 * Covers the shared helper procedures: path and title parsing, emptying and deleting files and
 * folders, existence checks with wildcards, random numbers, the exit question, desktop calls, and
 * placing, dragging and searching widgets. Each test runs against a FakePlatform, whose desktop,
 * dialogs, clock and monitors record what the helpers ask of them and answer from scripted values.
 * Exit goes through a replaceable exit function, so the test process survives it. The end of a
 * drag is found by checking the held buttons as the fake clock advances.
 */
#include "core/shared/procedures.h"
#include "platform/qt/controls_listview.h"
#include "support/fake_platform.h"
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <map>

using namespace station;
using namespace station::shared;
using namespace station::testing;

TEST(Procedures, GetFileNameTakesTheLastPart)
{
    struct {
        const char* path;
        const char* name;
    } cases[] = {
        {"/srv/media/news.avi", "news.avi"}, {"news.avi", "news.avi"}, {"/srv/media/", ""},
        {"", ""},                            {"/", ""},                {"a/b/c d.e f", "c d.e f"},
    };
    // The name is whatever follows the last "/", so a trailing slash or a bare "/" gives an empty
    // name, while spaces and dots inside the name are kept.
    for (const auto& c : cases) EXPECT_EQ(GetFileName(c.path), c.name) << c.path;
}

TEST(Procedures, FileTitleDropsTheLastDotAndTrims)
{
    struct {
        const char* name;
        const char* title;
    } cases[] = {
        {"news.avi", "news"},          {"my.show.mp4", "my.show"},  {"  padded  ", "padded"},
        {" lead .plt", "lead"},        {"noext", "noext"},          {".plt", ""},
        {"/srv/a.b/file", "/srv/a"},   // the dot of a folder part counts as well
        {"tab\t.avi", "tab\t"},        // only blanks are trimmed
    };
    // The last dot anywhere in the string cuts the title, even inside a folder part as in
    // /srv/a.b/file, and only spaces are trimmed afterwards: " lead .plt" becomes "lead".
    for (const auto& c : cases) EXPECT_EQ(FileTitle(c.name), c.title) << c.name;
}

TEST(Procedures, CreateEmptyFileReplacesAndFailsQuietly)
{
    FakePlatform fake;
    const QString p = fake.writeFile("Playlist/show.plt", "[09:00:00 PM]\nPath=/x\n");
    // An existing file is cut to zero bytes rather than left alone.
    EXPECT_TRUE(CreateEmptyFile(p));
    EXPECT_TRUE(QFile::exists(p));
    EXPECT_EQ(QFileInfo(p).size(), 0);
    EXPECT_FALSE(CreateEmptyFile(fake.path("Missing/new.plt")));
    // A missing parent folder makes the call fail, and the folder is not created on the way.
    EXPECT_FALSE(QFile::exists(fake.path("Missing")));
    EXPECT_FALSE(CreateEmptyFile(fake.path("Playlist")));   // a folder of that name stays a folder
    EXPECT_TRUE(QFileInfo(fake.path("Playlist")).isDir());
}

TEST(Procedures, DeleteFolderRemovesEverythingAndReportsIt)
{
    FakePlatform fake;
    fake.writeFile("Ads/one/adinfo.ini", "[Info]\n");
    fake.writeFile("Ads/one/deep/locked.swf", "x");
    fake.writeFile("Ads/two/keep.jpg", "x");
    QFile::setPermissions(fake.path("Ads/one/deep/locked.swf"), QFileDevice::ReadOwner);
    // The file is made read-only and its folder loses write permission; DeleteFolder below still
    // removes both and returns true.
    QFile::setPermissions(fake.path("Ads/one/deep"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);

    EXPECT_TRUE(DeleteFolder(fake.path("Ads/one") + "/"));   // a closing "/" names the same folder
    EXPECT_FALSE(QFileInfo::exists(fake.path("Ads/one")));
    EXPECT_TRUE(QFileInfo::exists(fake.path("Ads/two/keep.jpg")));

    EXPECT_FALSE(DeleteFolder(fake.path("Ads/one")));         // gone already: false, nothing touched
    // A plain file is not a folder: the call returns false and the file is kept.
    EXPECT_FALSE(DeleteFolder(fake.path("Ads/two/keep.jpg")));
    EXPECT_TRUE(QFileInfo::exists(fake.path("Ads/two/keep.jpg")));
}

TEST(Procedures, DeleteFolderNeverTakesTheRootOrALinkTarget)
{
    FakePlatform fake;
    // Empty and root paths, however many slashes they have, are refused.
    for (const char* p : {"", "/", "//"}) EXPECT_FALSE(DeleteFolder(p)) << p;
    EXPECT_TRUE(QDir("/").exists());

    fake.writeFile("Target/file.txt", "x");
    ASSERT_TRUE(QFile::link(fake.path("Target"), fake.path("Link")));
    // Deleting a symbolic link to a folder removes only the link; the target folder and its file
    // stay.
    EXPECT_TRUE(DeleteFolder(fake.path("Link")));
    EXPECT_FALSE(QFileInfo(fake.path("Link")).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(fake.path("Target/file.txt")));
}

TEST(Procedures, FileExistsForFilesFoldersAndWildcards)
{
    FakePlatform fake;
    fake.writeFile("Media/Logo/Station/logo.SWF", "x");
    QDir().mkpath(fake.path("Empty"));
    struct {
        QString path;
        bool exists;
    } cases[] = {
        {fake.path("Media/Logo/Station/logo.SWF"), true},
        {fake.path("Media/Logo/Station"), true},             // a folder counts
        {fake.path("Media/Logo/Station/"), false},           // a closing "/" names no entry
        {fake.path("Media/Logo/Station/logo.swf"), false},   // names keep their case
        {fake.path("Media/Logo/Station/*.swf"), true},       // wildcards ignore case
        {fake.path("Media/Logo/Station/l?go.*"), true},
        {fake.path("Media/Logo/*"), true},                   // a folder is an entry too
        {fake.path("Media/Logo/Station/*.jpg"), false},
        {fake.path("Empty/*"), false},
        {fake.path("Nowhere/*"), false},
        {fake.path("Nowhere"), false},
        {"", false},
    };
    // Exact names are matched with their case kept. Patterns with * or ? ignore case and count
    // folders as entries. An empty folder or a missing one gives false for a pattern.
    for (const auto& c : cases) EXPECT_EQ(FileExists(c.path), c.exists) << c.path.toStdString();
}

TEST(Procedures, RandomNumberIsUniformOverItsRange)
{
    std::map<int, int> seen;
    const int draws = 50000;
    // 50000 draws over 1 to 5 expect about 10000 of each, and all five values, and no others, must
    // appear.
    for (int i = 0; i < draws; ++i) ++seen[RandomNumber(1, 5)];
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen.begin()->first, 1);
    EXPECT_EQ(seen.rbegin()->first, 5);
    for (const auto& [value, n] : seen) EXPECT_NEAR(n, draws / 5, 1000) << value;   // about 11 standard deviations
    // A second argument of 0 or 1 gives back the first argument.
    EXPECT_EQ(RandomNumber(7, 0), 7);
    EXPECT_EQ(RandomNumber(7, 1), 7);
    EXPECT_EQ(RandomNumber(0, 0), 0);
}

TEST(Procedures, RandomNumberDiffersBetweenCallsInOneInstant)
{
    // Calls that come right after each other must not repeat one number.
    std::map<int, int> seen;
    for (int i = 0; i < 64; ++i) ++seen[RandomNumber(1, 1000000)];
    // With a million possible values, more than four repeats among 64 calls would be far beyond
    // chance, so the threshold catches numbers tied to one instant of the clock.
    EXPECT_GT(seen.size(), 60u);
}

namespace {
struct ExitFixture : ::testing::Test {
    FakePlatform fake;
    QStringList order;
    ExitFunction previous;
    void SetUp() override
    {
        // The replacement exit records the taskbar state at the moment of exit instead of ending
        // the test process, so order shows whether the taskbar was shown first.
        previous = SetExitFunction([this] { order << "exit:taskbar " + QString(fake.fakeDesktop.taskbarShown ? "shown" : "hidden"); });
        fake.fakeDesktop.taskbarShown = false;   // hidden by the settings at start-up
    }
    // Restoring the previous function keeps the replacement from reaching other tests.
    void TearDown() override { SetExitFunction(previous); }
};
} // namespace

TEST_F(ExitFixture, ConfirmExitAsksWithTheProgramTitle)
{
    // The scripted No is used up by the one question ConfirmExit asks.
    fake.fakeDialogs.answers = {MsgAnswer::No};
    ConfirmExit();
    ASSERT_EQ(fake.fakeDialogs.asked.size(), 1u);
    const auto& q = fake.fakeDialogs.asked[0];
    EXPECT_EQ(q.text, "Are You Sure you wnat to EXIT from Merivon 6.0?");
    EXPECT_EQ(q.title, "Exit");
    EXPECT_EQ(q.buttons, MsgButtons::YesNo);
    EXPECT_EQ(q.icon, MsgIcon::None);
}

TEST_F(ExitFixture, NoLeavesTheProgramAndTheTaskbarAlone)
{
    fake.fakeDialogs.answers = {MsgAnswer::No};
    ConfirmExit();
    EXPECT_TRUE(order.isEmpty());
    EXPECT_EQ(fake.fakeDesktop.taskbarCalls, 0);
    // The taskbar stays hidden, and the desktop sees no taskbar call at all.
    EXPECT_FALSE(fake.fakeDesktop.taskbarShown);
}

TEST_F(ExitFixture, YesShowsTheTaskbarThenEnds)
{
    fake.fakeDialogs.answers = {MsgAnswer::Yes};
    ConfirmExit();
    // One exit, made after the taskbar was shown.
    EXPECT_EQ(order, (QStringList{"exit:taskbar shown"}));
}

TEST(Procedures, ScreenSaverAndFolderDialogGoThroughTheDesktop)
{
    FakePlatform fake;
    SetScreenSaverActive(0);
    EXPECT_FALSE(fake.fakeDesktop.screenSaverActive);
    SetScreenSaverActive(1);
    EXPECT_TRUE(fake.fakeDesktop.screenSaverActive);

    QWidget owner;
    // There is one scripted answer: the first browse returns it, and the second, with the queue
    // empty, returns "" as a cancelled dialog does.
    fake.fakeDialogs.texts = {"/srv/programmes"};
    EXPECT_EQ(BrowseForFolder(&owner, "Select A Video or Audio Directory", "/srv"), "/srv/programmes");
    EXPECT_EQ(BrowseForFolder(&owner, "Select A Video or Audio Directory", "/srv"), "");   // cancelled
    ASSERT_EQ(fake.fakeDialogs.asked.size(), 2u);
    EXPECT_EQ(fake.fakeDialogs.asked[0].kind, "folder");
    EXPECT_EQ(fake.fakeDialogs.asked[0].title, "Select A Video or Audio Directory");
    // The dialog receives the starting folder as its text.
    EXPECT_EQ(fake.fakeDialogs.asked[0].text, "/srv");
}

TEST(Procedures, CenterFormCentresOnThePrimaryMonitor)
{
    FakePlatform fake;
    fake.fakeMonitors.monitors[0].monitor = QRect(100, 50, 1920, 1080);   // the primary need not start at 0,0
    // The second monitor lies to the left of the primary and must not change the result.
    fake.fakeMonitors.addMonitor(QRect(-1280, 0, 1280, 1024));
    QWidget w;
    w.resize(400, 300);
    CenterForm(&w);
    // (1920 − 400) / 2 = 760 and (1080 − 300) / 2 = 390, each added to the primary's origin.
    EXPECT_EQ(w.pos(), QPoint(100 + 760, 50 + 390));
    w.resize(401, 301);   // half pixels: 759.5 and 389.5 round to even
    CenterForm(&w);
    EXPECT_EQ(w.pos(), QPoint(100 + 760, 50 + 390));
}

TEST(Procedures, DragFormLetsTheDesktopMoveThenCentresHorizontally)
{
    // Any held button drags; with none held the desktop refuses the move, and the window is centred all the same.
    for (Qt::MouseButtons held : {Qt::MouseButtons(Qt::LeftButton), Qt::MouseButtons(Qt::RightButton),
                                  Qt::MouseButtons(Qt::MiddleButton), Qt::MouseButtons(Qt::NoButton)}) {
        // A fresh FakePlatform each round resets the desktop's list of moves.
        FakePlatform fake;
        QWidget w;
        w.resize(600, 100);
        w.move(10, 700);
        fake.fakeDesktop.buttons = held;
        DragForm(&w);
        // Releasing the buttons and advancing 50 ms lets DragForm see that no button is held, and
        // it then centres the window.
        fake.fakeDesktop.buttons = Qt::NoButton;
        fake.fakeClock.advance(std::chrono::milliseconds(50));
        // The move is passed to the desktop only when some button was held.
        EXPECT_EQ(fake.fakeDesktop.moves, held ? QList<QWidget*>{&w} : QList<QWidget*>{}) << int(held);
        // The x of 660 centres the 600-pixel window, and y stays at 700 whatever the drag did.
        EXPECT_EQ(w.pos(), QPoint(660, 700));
    }
}

TEST(Procedures, DragFormCentresWhenADragThatOutlivesTheCallEnds)
{
    FakePlatform fake;
    QWidget w;
    w.resize(600, 100);
    fake.fakeDesktop.buttons = Qt::RightButton;   // the desktop returned while the operator still holds the button
    DragForm(&w);
    w.move(10, 300);                      // the drag goes on
    fake.fakeClock.advance(std::chrono::milliseconds(200));
    // While the button is held nothing is centred, even after 200 ms.
    EXPECT_EQ(w.pos(), QPoint(10, 300));
    fake.fakeDesktop.buttons = Qt::NoButton;
    fake.fakeClock.advance(std::chrono::milliseconds(50));
    // Once the button is released, the next 50 ms centres x and keeps the y the drag left, 300.
    EXPECT_EQ(w.pos(), QPoint(660, 300));
}

namespace {
struct FindFixture : ::testing::Test {
    FakePlatform fake;
    QWidget window;
    QLineEdit* edit = new QLineEdit(&window);
    ListView* list = new ListView(&window);
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(edit);
        layout->addWidget(list);
        list->AddColumn("Date & Time", 3000);
        list->AddColumn("Play list", 3000);
        // Each of the 100 texts ends with its own number, so i = 8 gives "…09:00:00 PM8", and only
        // row 101 holds the exact text searched for.
        for (int i = 0; i < 100; ++i)
            list->Add(QStringLiteral("12/31/2024-%1:00:00 PM").arg(i % 12 + 1, 2, 10, QLatin1Char('0')) + QString::number(i),
                      {"p.plt"});
        list->Add("12/31/2024-09:00:00 PM", {"night.plt"});
        window.resize(400, 200);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        edit->setFocus();
        // Row 2 is preselected so the tests can see whether a search replaces or keeps the
        // selection.
        list->SetSelected(2, true);
    }
};
} // namespace

TEST_F(FindFixture, FoundRowIsSelectedShownAndFocused)
{
    int clicks = 0;
    list->ItemClick = [&](int) { ++clicks; };
    // The search ignores case ("pm") and matches the whole text, so row 9 with its trailing 8 is
    // passed over and row 101 is chosen.
    EXPECT_TRUE(FindListItem(*list, "12/31/2024-09:00:00 pm"));
    EXPECT_EQ(list->SelectedItem(), 101);
    // The found row has been scrolled into the visible part of the viewport.
    EXPECT_TRUE(list->viewport()->rect().intersects(list->visualItemRect(list->topLevelItem(100))));
    EXPECT_EQ(window.focusWidget(), list);
    EXPECT_EQ(clicks, 0);   // finding is not a click
}

TEST_F(FindFixture, MissingTextChangesNothing)
{
    EXPECT_FALSE(FindListItem(*list, "01/01/2025-09:00:00 PM"));
    // On a miss, the previous selection and focus are kept.
    EXPECT_EQ(list->SelectedItems(), (QList<int>{2}));
    EXPECT_EQ(window.focusWidget(), edit);
}
