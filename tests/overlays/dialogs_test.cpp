// The logo, clock and sticker settings dialogs over their media libraries: loading, picking and previewing,
// setting the overlay's file, importing and deleting files, adding and deleting categories, the size sliders and
// the transparency box.
#include "listcontrol/mc_listbox.h"
#include "overlay_fixture.h"
#include "overlays/media_library.h"
#include "overlays/overlay_sett.h"
#include "overlays/overlay_window.h"
#include "platform/qt/controls_slider.h"
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>

using namespace station;
using namespace station::testing;

namespace {

// Reads every row of a list box in display order, so a test can compare a whole list with one
// expectation.
QStringList entries(const McListBox& box)
{
    QStringList out;
    for (int i = 0; i < box.ListCount(); ++i) out << box.List(i);
    return out;
}

// Each test starts with the five kind folders under Media. Only Logo gets content: the Sport
// category with ball.swf and goal.swf, News with paper.jpg, and top.swf lying directly in the Logo
// folder. sport and news keep the full paths of ball.swf and paper.jpg.
class Dialogs : public OverlayTest {
protected:
    Dialogs()
    {
        // The Clock and Stiker folders are created empty. The empty-category and bad-name tests
        // rely on them starting with no entries.
        for (const char* kind : {"Logo", "Clock", "Stiker", "FlashAd", "LeftSideAd"})
            QDir().mkpath(fp.path(QStringLiteral("Media/") + kind));
        sport = movie("Media/Logo/Sport/ball.swf");
        movie("Media/Logo/Sport/goal.swf");
        news = fp.writeFile("Media/Logo/News/paper.jpg", "not really a picture");
        movie("Media/Logo/top.swf");
    }
    // Picks a row of a list the way a click does.
    void pick(McListBox& box, const QString& text)
    {
        // indexOf gives -1 for a missing text. The ASSERT then ends only this helper, before any
        // click on row -1, and the test goes on with the failure recorded.
        const int row = int(entries(box).indexOf(text));
        ASSERT_GE(row, 0) << text.toStdString();
        // The row is selected before the click handler runs, because the handler reads the current
        // index.
        box.setListIndex(row);
        box.UserControl_Click();
    }
    QString sport, news;
};

TEST_F(Dialogs, LoadListsTheLibraryAndTheStoredSize)
{
    // Height is a number and is applied. Width is not, so the width slider keeps its own value of
    // 2000.
    settings("[logo]\nHeight=3000\nWidth=abc\n");
    auto& d = Forms::get<frmLogoSett>();
    EXPECT_EQ(d.windowTitle(), "Logo settings");
    EXPECT_EQ(entries(*d.FolderList), (QStringList{"News", "Sport"}));
    EXPECT_EQ(entries(*d.FileList), QStringList{"top.swf"});   // the files lying in the kind folder itself
    EXPECT_EQ(d.sldHeight->Value(), 3000);
    EXPECT_EQ(d.SlidWidth->Value(), 2000);   // not a number: the slider keeps its value
    EXPECT_EQ(d.m_Path, "");
    // Opening the dialog neither loads the overlay nor rewrites the stored size.
    EXPECT_FALSE(Forms::isLoaded<FrmLogoShow>());
    EXPECT_EQ(stored("logo", "Width"), "abc");
}

TEST_F(Dialogs, CaptionsDifferAsTheTableSays)
{
    // The expected captions, button texts and list filters for each dialog, with their spellings
    // exactly as the dialogs show them. The rows follow the order of the dialogs array below.
    struct { const char* caption; const char* set; const char* del; const char* filter; } expected[] = {
        {"Logo settings", "Set as logo", "Delete logo", "*.*"},
        {"Clock settings", "Set as clock", "Delete theame", "*.swf"},
        {"Stiker setttings", "Set as stiker", "Delete stiker", "*.*"},
    };
    OverlaySettDialog* dialogs[] = {&Forms::get<frmLogoSett>(), &Forms::get<frmClockSett>(),
                                    &Forms::get<frmStikerSett>()};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(dialogs[i]->windowTitle(), expected[i].caption);
        EXPECT_EQ(dialogs[i]->SetButton->text(), expected[i].set);
        EXPECT_EQ(dialogs[i]->btnDelete->text(), expected[i].del);
        EXPECT_EQ(dialogs[i]->FileList->Filter(), expected[i].filter);
        EXPECT_EQ(dialogs[i]->btnLoad->text(), "&Browse");
        EXPECT_EQ(dialogs[i]->vkCommand3->text(), "Add new cetagory");
        EXPECT_EQ(dialogs[i]->vkCommand2->text(), "Delete cetagory");
    }
}

TEST_F(Dialogs, PickPreviewAndSetAsLogo)
{
    auto& d = Forms::get<frmLogoSett>();
    pick(*d.FolderList, "Sport");
    EXPECT_EQ(entries(*d.FileList), (QStringList{"ball.swf", "goal.swf"}));
    pick(*d.FileList, "ball.swf");
    EXPECT_EQ(d.m_Path, sport);
    EXPECT_EQ(d.FlashPreview->movie(), sport);
    // Set writes the picked file under the Logo section and loads it into the overlay. The overlay
    // is loaded but left hidden.
    d.SetButton_Click();
    EXPECT_EQ(stored("Logo", "Path"), sport);
    ASSERT_TRUE(Forms::isLoaded<FrmLogoShow>());
    EXPECT_EQ(Forms::get<FrmLogoShow>().Flash->movie(), sport);
    EXPECT_FALSE(Forms::get<FrmLogoShow>().isVisible());
}

TEST_F(Dialogs, SetBeforeAnyClickClearsTheLogoButTheClockTakesTheCurrentEntry)
{
    movie("Media/Clock/Round/a.swf");
    auto& logo = Forms::get<frmLogoSett>();
    // No file was clicked, so m_Path is still empty. Set then stores an empty path and gives the
    // overlay no movie.
    logo.SetButton_Click();
    EXPECT_EQ(stored("Logo", "Path"), "");
    EXPECT_EQ(Forms::get<FrmLogoShow>().Flash->movie(), "");

    auto& clock = Forms::get<frmClockSett>();
    // The path is set without a click. a.swf is the only file in Round, and the clock dialog's Set
    // takes the list's current entry.
    clock.FileList->setPath(fp.path("Media/Clock/Round"));
    clock.SetButton_Click();
    EXPECT_EQ(stored("Clock", "Path"), fp.path("Media/Clock/Round/a.swf"));
    EXPECT_EQ(Forms::get<frmClockShow>().Flash->movie(), fp.path("Media/Clock/Round/a.swf"));
}

TEST_F(Dialogs, TransparentBoxSwitchesTheOverlayWithoutWriting)
{
    auto& d = Forms::get<frmStikerSett>();
    // A snapshot of the whole settings file, to prove the two transparency clicks write nothing at
    // all.
    const QString before = fp.readFile("Settings.ini");
    d.chkTransparent->setChecked(true);
    d.chkTransparent_Click();
    EXPECT_TRUE(Forms::get<frmStikerShow>().isTransparent());
    d.chkTransparent->setChecked(false);
    d.chkTransparent_Click();
    EXPECT_FALSE(Forms::get<frmStikerShow>().isTransparent());
    EXPECT_EQ(fp.readFile("Settings.ini"), before);
}

TEST_F(Dialogs, ShowLogoIsStoredByTheClockDialogOnly)
{
    auto& clock = Forms::get<frmClockSett>();
    clock.chkShowLogo->setChecked(true);
    clock.chkShowLogo_Click();
    EXPECT_EQ(stored("Clock", "ShowLogo"), "1");
    clock.chkShowLogo->setChecked(false);
    clock.chkShowLogo_Click();
    EXPECT_EQ(stored("Clock", "ShowLogo"), "0");
    // After everything is unloaded, a fresh clock dialog must read ShowLogo=1 back from the file
    // into its box.
    Forms::unloadAll();
    settings("[Clock]\nShowLogo=1\n");
    EXPECT_TRUE(Forms::get<frmClockSett>().chkShowLogo->isChecked());

    auto& logo = Forms::get<frmLogoSett>();
    logo.chkShowLogo->setChecked(true);
    logo.chkShowLogo_Click();
    // Going by the test's name, the logo dialog's own box leaves a ShowLogo key under Logo
    // unwritten.
    EXPECT_EQ(stored("Logo", "ShowLogo"), "<none>");
}

TEST_F(Dialogs, HeightSliderWritesAndSizesTheOverlay)
{
    auto& d = Forms::get<frmLogoSett>();
    d.SlidWidth->SetValue(4500);
    d.sldHeight->SetValue(3000);
    EXPECT_EQ(stored("Logo", "Height"), "3000");
    EXPECT_EQ(stored("Logo", "Width"), "4500");
    // At 15 twips per pixel, 4500 x 3000 twips becomes 300 x 200 pixels.
    EXPECT_EQ(Forms::get<FrmLogoShow>().size(), QSize(300, 200));
    EXPECT_EQ(d.sldHeight->Min(), 1000);
    EXPECT_EQ(d.sldHeight->Max(), 16200);   // the screen's 1080 pixels in twips
    // The sticker's size goes to its own section.
    Forms::get<frmStikerSett>().sldHeight->SetValue(2500);
    // The sticker dialog writes to the lower-case stiker section, not the Logo one.
    EXPECT_EQ(stored("stiker", "Height"), "2500");
}

TEST_F(Dialogs, SizeBeyondSixteenBitsIsWrittenButNotApplied)
{
    fp.fakeMonitors.monitors[0].monitor = QRect(0, 0, 3840, 2160);   // 57600 twips wide
    auto& d = Forms::get<frmLogoSett>();
    d.SlidWidth->SetValue(3000);
    const QSize before = Forms::get<FrmLogoShow>().size();
    // The maximum is raised so the slider accepts 40000. That value is written but lies above
    // 32767, so the overlay keeps the size it had before.
    d.SlidWidth->SetMax(57600);
    d.SlidWidth->SetValue(40000);
    EXPECT_EQ(stored("Logo", "Width"), "40000");
    EXPECT_EQ(Forms::get<FrmLogoShow>().size(), before);
}

TEST_F(Dialogs, BrowseCopiesIntoTheChosenCategory)
{
    auto& d = Forms::get<frmLogoSett>();
    pick(*d.FolderList, "News");
    // Nothing is queued for the file prompt, so its answer is empty. That counts as a cancel and
    // leaves the list as it was.
    d.btnLoad_Click();   // cancelled
    EXPECT_EQ(entries(*d.FileList), QStringList{"paper.jpg"});

    const QString outside = movie("elsewhere/x.swf");
    // Queues the path that the next file prompt returns, as if the operator had chosen it.
    fp.fakeDialogs.texts.push_back(outside);
    d.btnLoad_Click();
    const auto& asked = fp.fakeDialogs.asked.back();
    EXPECT_EQ(asked.kind, "file");
    EXPECT_EQ(asked.title, "Load Ad's header file");
    EXPECT_EQ(entries(*d.FileList), (QStringList{"paper.jpg", "x.swf"}));
    EXPECT_EQ(fp.readFile("Media/Logo/News/x.swf"), fp.readFile("elsewhere/x.swf"));
    // Nothing of the copy is left under another name.
    EXPECT_EQ(QDir(fp.path("Media/Logo/News")).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST_F(Dialogs, DeleteFileAsksThenRemovesAndListsTheRest)
{
    auto& d = Forms::get<frmLogoSett>();
    pick(*d.FolderList, "Sport");
    pick(*d.FileList, "goal.swf");
    // The first answer is No, which must keep the file. The second press gets Yes.
    fp.fakeDialogs.answers.push_back(MsgAnswer::No);
    d.btnDelete_Click();
    EXPECT_TRUE(QFileInfo::exists(fp.path("Media/Logo/Sport/goal.swf")));
    EXPECT_EQ(fp.fakeDialogs.asked.back().text, "Are You Sure you wnat to Delete this Logo?\n\ngoal.swf");
    EXPECT_EQ(fp.fakeDialogs.asked.back().title, "Delete logo");
    fp.fakeDialogs.answers.push_back(MsgAnswer::Yes);
    d.btnDelete_Click();
    EXPECT_FALSE(QFileInfo::exists(fp.path("Media/Logo/Sport/goal.swf")));
    EXPECT_EQ(entries(*d.FileList), QStringList{"ball.swf"});
}

// What the question names is what Yes deletes, also when the operator's lists changed while it was open.
TEST_F(Dialogs, DeleteQuestionsDeleteWhatTheyName)
{
    auto& d = Forms::get<frmLogoSett>();
    pick(*d.FolderList, "Sport");
    pick(*d.FileList, "goal.swf");
    // The hook runs while the question is open and moves the selection to ball.swf. Yes must still
    // delete goal.swf, the file the question named.
    fp.fakeDialogs.whileOpen = [&] { pick(*d.FileList, "ball.swf"); };
    fp.fakeDialogs.answers = {MsgAnswer::Yes};
    d.btnDelete_Click();
    EXPECT_EQ(fp.fakeDialogs.asked.back().text, "Are You Sure you wnat to Delete this Logo?\n\ngoal.swf");
    EXPECT_FALSE(QFileInfo::exists(fp.path("Media/Logo/Sport/goal.swf")));
    EXPECT_TRUE(QFileInfo::exists(fp.path("Media/Logo/Sport/ball.swf")));

    pick(*d.FolderList, "News");
    // The same check for categories: the list moves to Sport while the question about News is
    // open, and only News goes.
    fp.fakeDialogs.whileOpen = [&] { pick(*d.FolderList, "Sport"); };
    fp.fakeDialogs.answers = {MsgAnswer::Yes};
    d.vkCommand2_Click();
    // Clears the hook so that later picks and questions in this test do not trigger it again.
    fp.fakeDialogs.whileOpen = nullptr;
    EXPECT_EQ(fp.fakeDialogs.asked.back().text, "Are You Sure you wnat to Delete this category?\n\nNews");
    EXPECT_FALSE(QFileInfo::exists(fp.path("Media/Logo/News")));
    EXPECT_TRUE(QFileInfo::exists(fp.path("Media/Logo/Sport/ball.swf")));
}

// The settings dialogs whose Set loads a movie into their overlay, each with a category of its demo movies.
struct SetCase {
    OverlaySettDialog* dialog;
    OverlayWindow* overlay;
    // The category folder under the dialog's kind whose first file the test picks.
    const char* category;
};
// Forms::get is called at each use, so the dialogs and overlays come from the forms loaded in the
// current test. Logo uses the fixture's Sport category, and Clock uses Round, which each test
// creates before the first call.
std::vector<SetCase> setCases()
{
    return {{&Forms::get<frmLogoSett>(), &Forms::get<FrmLogoShow>(), "Sport"},
            {&Forms::get<frmClockSett>(), &Forms::get<frmClockShow>(), "Round"}};
}

// Set loads the movie as the overlay's own load does: the see-through cut follows the new movie's frame rate.
TEST_F(Dialogs, SetLoadsTheMovieAsTheOverlaysOwnLoadDoes)
{
    // Gives the clock case a Round category with one movie to pick.
    movie("Media/Clock/Round/a.swf");
    for (const SetCase& c : setCases()) {
        pick(*c.dialog->FolderList, c.category);
        // Picks the first file in the category, whatever it is named.
        pick(*c.dialog->FileList, c.dialog->FileList->List(0));
        // The overlay's movie is a fake, and its frame rate is set before Set. The shape rate and
        // the key-follow rate must then both come out at 50.
        static_cast<FakeMovie&>(*c.overlay->Flash).rate = 50;
        c.dialog->SetButton_Click();
        EXPECT_EQ(c.overlay->Flash->movie(), c.dialog->m_Path);
        EXPECT_EQ(c.overlay->shapeRate(), 50) << c.category;
        EXPECT_TRUE(c.overlay->isTransparent());
        EXPECT_EQ(fp.fakeDesktop.keyFollows.value(c.overlay).fps, 50) << c.category;
    }
}

// Set changes the movie, not the transparency: an overlay the operator made opaque stays opaque, with its whole
// rectangle shown and no key cut, as its unticked box says.
TEST_F(Dialogs, SetKeepsAnOpaqueOverlayOpaque)
{
    movie("Media/Clock/Round/a.swf");
    for (const SetCase& c : setCases()) {
        // The overlay is made opaque through the dialog's own box before Set, and the ASSERT
        // confirms that state.
        c.dialog->chkTransparent->setChecked(false);
        c.dialog->chkTransparent_Click();
        ASSERT_FALSE(c.overlay->isTransparent());
        pick(*c.dialog->FolderList, c.category);
        pick(*c.dialog->FileList, c.dialog->FileList->List(0));
        // A frame rate is set even here, to show that Set turns no key follow on for an opaque
        // overlay.
        static_cast<FakeMovie&>(*c.overlay->Flash).rate = 25;
        c.dialog->SetButton_Click();
        EXPECT_EQ(c.overlay->Flash->movie(), c.dialog->m_Path) << c.category;
        EXPECT_FALSE(c.overlay->isTransparent()) << c.category;
        EXPECT_FALSE(fp.fakeDesktop.keyFollows.value(c.overlay).on) << c.category;
        EXPECT_FALSE(c.dialog->chkTransparent->isChecked());
    }
}

TEST_F(Dialogs, AddCategoryCreatesAndListsIt)
{
    auto& d = Forms::get<frmLogoSett>();
    // The name that the category prompt will return.
    fp.fakeDialogs.texts.push_back("Weather");
    d.vkCommand3_Click();
    EXPECT_EQ(fp.fakeDialogs.asked.back().text, "Please enter a category name");
    EXPECT_EQ(fp.fakeDialogs.asked.back().title, "Category");
    EXPECT_TRUE(QFileInfo(fp.path("Media/Logo/Weather")).isDir());
    // The new category appears in the list in sorted order, after News and Sport.
    EXPECT_EQ(entries(*d.FolderList), (QStringList{"News", "Sport", "Weather"}));
}

// Category names become folder names: anything but one folder name is refused with a message.
TEST_F(Dialogs, CategoryNamesThatAreNoFolderNameAreRefused)
{
    auto& d = Forms::get<frmStikerSett>();
    // Path separators, the dot names, a blank name and a backslash. Each must produce exactly one
    // message, the bad-category one.
    for (const char* bad : {"/", ".", "..", "../Logo/x", "a/b", "   ", "a\\b"}) {
        fp.fakeDialogs.asked.clear();
        fp.fakeDialogs.texts.push_back(QString::fromLatin1(bad));
        d.vkCommand3_Click();
        EXPECT_EQ(fp.fakeDialogs.messages(), QStringList{medialib::kBadCategoryMsg}) << bad;
    }
    // No refused name created anything in Stiker, and none escaped into the Logo library.
    EXPECT_TRUE(QDir(fp.path("Media/Stiker")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_TRUE(QDir(fp.path("Media/Logo/x")).exists() == false);
    // Cancel (an empty answer) creates nothing and says nothing.
    fp.fakeDialogs.asked.clear();
    // Nothing is queued, so the prompt returns empty and is treated as a cancel.
    d.vkCommand3_Click();
    EXPECT_TRUE(fp.fakeDialogs.messages().isEmpty());
}

TEST_F(Dialogs, DeleteCategoryTakesItsFilesAlong)
{
    auto& d = Forms::get<frmLogoSett>();
    pick(*d.FolderList, "Sport");
    fp.fakeDialogs.answers.push_back(MsgAnswer::No);
    d.vkCommand2_Click();
    EXPECT_TRUE(QFileInfo::exists(fp.path("Media/Logo/Sport/ball.swf")));
    EXPECT_EQ(fp.fakeDialogs.asked.back().text, "Are You Sure you wnat to Delete this category?\n\nSport");
    // Deleting a category asks under the title DELETE, while deleting a file asks under the
    // dialog's own delete caption.
    EXPECT_EQ(fp.fakeDialogs.asked.back().title, "DELETE");
    fp.fakeDialogs.answers.push_back(MsgAnswer::Yes);
    d.vkCommand2_Click();
    EXPECT_FALSE(QFileInfo::exists(fp.path("Media/Logo/Sport")));
    EXPECT_EQ(entries(*d.FolderList), QStringList{"News"});
}

TEST_F(Dialogs, DeleteCategoryOnAnEmptyListDeletesNothing)
{
    auto& d = Forms::get<frmClockSett>();
    // The Clock kind folder has no categories, so no row is selected. Even with Yes queued, the
    // kind folder itself must survive.
    ASSERT_EQ(d.FolderList->ListCount(), 0);
    fp.fakeDialogs.answers.push_back(MsgAnswer::Yes);
    d.vkCommand2_Click();
    EXPECT_TRUE(QFileInfo(fp.path("Media/Clock")).isDir());
}

TEST_F(Dialogs, AMissingKindFolderListsNothingAndTakesNoCategory)
{
    // The kind folder is removed before the dialog loads. Adding the Fun category must not create
    // Media/Stiker again.
    QDir(fp.path("Media/Stiker")).removeRecursively();
    auto& d = Forms::get<frmStikerSett>();
    EXPECT_EQ(d.FolderList->ListCount(), 0);
    EXPECT_EQ(d.FileList->ListCount(), 0);
    fp.fakeDialogs.texts.push_back("Fun");
    d.vkCommand3_Click();
    EXPECT_FALSE(QFileInfo::exists(fp.path("Media/Stiker")));
}

} // namespace
