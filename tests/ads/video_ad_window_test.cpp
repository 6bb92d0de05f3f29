// The video-ad settings window on the fake platform: adding, previewing and deleting ads, the boxes, the list, and
// the breaks driven through the output window.
#include "ads/frmVideoAdSett.h"
#include "ads/video_ad_folders.h"
#include "core/output/frmPlayer.h"
#include "core/output/output_hooks.h"
#include "core/store/store.h"
#include "platform/forms.h"
#include "platform/qt/controls_listview.h"
#include "support/fake_platform.h"
#include "support/special_files.h"
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace station;
using namespace station::testing;

namespace {

class VideoAdWindow : public ::testing::Test {
protected:
    VideoAdWindow() { outputhooks::hooks() = {}; }
    ~VideoAdWindow() override
    {
        Forms::unloadAll();
        outputhooks::hooks() = {};
    }

    void addAd(const QString& name, const QByteArray& video = "a video")
    {
        pf.writeFile(QStringLiteral("VideoAd/%1/ad.mp4").arg(name), video);
        pf.writeFile(QStringLiteral("VideoAd/%1/adinfo.ini").arg(name),
                     QStringLiteral("[AdInfo]\r\nFileName=ad.mp4\r\nCompany=Co %1\r\nAddress=Street %1\r\n")
                         .arg(name)
                         .toUtf8());
    }
    frmVideoAdSett& window() { return Forms::get<frmVideoAdSett>(); }
    FakeMediaPlayer& preview() { return *static_cast<FakeMediaPlayer*>(window().AdView.get()); }
    QStringList messages() const { return pf.fakeDialogs.messages(); }
    static QStringList items(QComboBox* c)
    {
        QStringList l;
        for (int i = 0; i < c->count(); ++i) l << c->itemText(i);
        return l;
    }
    // Whether anything of the video-ad layer reaches the screen: shown and not kept blank by the desktop.
    bool adLayerOnScreen() const
    {
        const QWidget* layer = Forms::get<frmPlayer>().PicVideoAd;
        return !layer->isHidden() && !pf.fakeDesktop.blank.value(const_cast<QWidget*>(layer), false);
    }
    bool adFolderExists(const QString& name) const { return QFileInfo::exists(pf.path("VideoAd/" + name)); }
    // A new ad typed into the boxes, its video chosen with "Load Ad file".
    void chooseVideo(const QString& source)
    {
        pf.fakeDialogs.texts.push_back(source);
        window().vkCommand1_Click();
    }

    FakePlatform pf;
};

TEST_F(VideoAdWindow, LoadSettFillsTheListAndTheBoxes)
{
    pf.writeFile("Settings.ini", "[Videoad]\r\nAdPlay=2\r\nAdTime=15\r\nAdTimeCount=100\r\n");
    addAd("beta");
    addAd("Alpha");
    pf.writeFile("VideoAd/plain.txt", "not an ad");
    auto& w = window();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Video Ad settinhs"));
    ASSERT_EQ(w.ListAd->Count(), 2);
    EXPECT_EQ(w.ListAd->Text(1), QStringLiteral("Alpha"));
    EXPECT_EQ(w.ListAd->SubItems(1), (QStringList{"Co Alpha", "Street Alpha"}));
    EXPECT_EQ(w.ListAd->Text(2), QStringLiteral("beta"));
    EXPECT_EQ(w.CmbAdplay->currentText(), QStringLiteral("2"));
    EXPECT_EQ(items(w.CmbAdplay), (QStringList{"1", "2"}));
    EXPECT_EQ(w.CmbBreak->currentText(), QStringLiteral("15"));
    EXPECT_EQ(w.CmbBreak->count(), 999);
    EXPECT_EQ(w.txtAdTime->text(), QStringLiteral("800"));

    // Loading again fills each list once.
    w.LoadSett();
    EXPECT_EQ(items(w.CmbAdplay), (QStringList{"1", "2"}));
    EXPECT_EQ(w.CmbBreak->count(), 999);
    EXPECT_EQ(w.CmbBreak->currentText(), QStringLiteral("15"));
}

TEST_F(VideoAdWindow, BoxesStoreWhatIsChosen)
{
    addAd("a");
    auto& w = window();
    w.CmbBreak->setCurrentIndex(4);
    w.CmbBreak_Click();
    OpenSettings();
    EXPECT_EQ(IniSett().ReadValue("VideoAd", "AdTime"), QStringLiteral("5"));
    EXPECT_EQ(w.txtAdTime->text(), QStringLiteral("300"));
    w.CmbAdplay->setEditText("7");   // typed: counts, not stored
    EXPECT_EQ(w.breaks().adsPerBreakText(), QStringLiteral("7"));
    EXPECT_EQ(IniSett().ReadValue("VideoAd", "AdPlay"), QString());
    w.CmbAdplay->setCurrentIndex(0);
    w.CmbAdplay_Click();
    EXPECT_EQ(IniSett().ReadValue("VideoAd", "AdPlay"), QStringLiteral("1"));
}

TEST_F(VideoAdWindow, SaveAdCopiesTheVideoAndWritesItsInfo)
{
    pf.writeFile("Settings.ini", "[Settings]\r\nExt=*.mp4;*.avi\r\n");
    const QString source = pf.writeFile("incoming/Summer Sale.mp4", "the ad's video");
    auto& w = window();
    chooseVideo(source);
    ASSERT_FALSE(pf.fakeDialogs.asked.empty());
    EXPECT_EQ(pf.fakeDialogs.asked.back().kind, QStringLiteral("file"));
    EXPECT_EQ(pf.fakeDialogs.asked.back().title, QStringLiteral("Load Ad's header file"));
    EXPECT_EQ(pf.fakeDialogs.asked.back().text, QStringLiteral("Video Ad file|*.mp4;*.avi"));
    EXPECT_EQ(w.txtAdName->text(), QStringLiteral("Summer Sale"));
    EXPECT_EQ(w.txtFileName->text(), QStringLiteral("Summer Sale.mp4"));
    EXPECT_EQ(preview().url(), source);
    w.txtCompany->setText("Shop");
    w.txtAddress->setText("Main Street 1");
    w.vkCommand2_Click();

    EXPECT_EQ(messages().last(), QStringLiteral("Video Ad hasbeen loaded successfully"));
    EXPECT_EQ(pf.readFile("VideoAd/Summer Sale/Summer Sale.mp4"), QStringLiteral("the ad's video"));
    OpenVideoAdInfo("Summer Sale");
    EXPECT_EQ(IniVideoAd().ReadValue("AdInfo", "FileName"), QStringLiteral("Summer Sale.mp4"));
    EXPECT_EQ(IniVideoAd().ReadValue("AdInfo", "Company"), QStringLiteral("Shop"));
    EXPECT_EQ(IniVideoAd().ReadValue("AdInfo", "Address"), QStringLiteral("Main Street 1"));
    ASSERT_EQ(w.ListAd->Count(), 1);
    EXPECT_EQ(w.ListAd->SubItems(1), (QStringList{"Shop", "Main Street 1"}));
    EXPECT_EQ(w.breaks().AdCount, 1);
    // Only the finished file is in the folder: no temporary copy is left.
    EXPECT_EQ(QDir(pf.path("VideoAd/Summer Sale")).entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase),
              (QStringList{"adinfo.ini", "Summer Sale.mp4"}));
}

TEST_F(VideoAdWindow, CancellingTheFileDialogLeavesTheBoxes)
{
    auto& w = window();
    w.txtAdName->setText("kept");
    w.txtFileName->setText("kept.mp4");
    w.vkCommand1_Click();
    EXPECT_EQ(w.txtAdName->text(), QStringLiteral("kept"));
    EXPECT_EQ(w.txtFileName->text(), QStringLiteral("kept.mp4"));
    EXPECT_TRUE(preview().urls.isEmpty());
}

// The ad's name becomes a folder name: names that are not one folder name are refused with a message.
TEST_F(VideoAdWindow, SaveRefusesNamesThatAreNoFolderName)
{
    const QString source = pf.writeFile("incoming/ad.mp4", "video");
    const char* names[] = {"", ".", "..", "a/b", "../escape", "a\\b"};
    for (const char* name : names) {
        auto& w = window();
        pf.fakeDialogs.asked.clear();
        chooseVideo(source);
        w.txtAdName->setText(QString::fromUtf8(name));
        w.vkCommand2_Click();
        ASSERT_EQ(messages().size(), 1) << name;
        EXPECT_EQ(pf.fakeDialogs.asked.back().title, QStringLiteral("Video Ad")) << name;
        if (!*name) EXPECT_EQ(messages().last(), QStringLiteral("Please enter a Ad name"));
        else EXPECT_TRUE(messages().last().contains("folder name")) << name;
        EXPECT_FALSE(QFileInfo::exists(pf.path("escape"))) << name;
    }
    EXPECT_TRUE(QDir(pf.path("VideoAd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

// A copy that fails says so, and leaves no ad folder behind to be played as a broken ad.
TEST_F(VideoAdWindow, AFailedCopySaysSoAndLeavesNoFolder)
{
    auto& w = window();
    w.txtAdName->setText("ghost");
    w.txtFileName->setText("gone.mp4");
    w.AdSourcePath = pf.path("incoming/gone.mp4");   // chosen, then removed before saving
    w.vkCommand2_Click();
    ASSERT_EQ(messages().size(), 1);
    EXPECT_NE(messages().last(), QStringLiteral("Video Ad hasbeen loaded successfully"));
    EXPECT_TRUE(messages().last().contains("not been saved"));
    EXPECT_FALSE(adFolderExists("ghost"));
    EXPECT_EQ(w.ListAd->Count(), 0);
}

TEST_F(VideoAdWindow, SaveAsksForAFileAndRefusesATakenName)
{
    addAd("taken");
    auto& w = window();
    w.txtAdName->setText("new");
    w.vkCommand2_Click();   // no file chosen: asked for one, the file dialog opens (and is cancelled)
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages().last(), QStringLiteral("Please select a video ad file"));
    EXPECT_EQ(pf.fakeDialogs.asked.back().kind, QStringLiteral("file"));

    chooseVideo(pf.writeFile("incoming/x.mp4", "video"));
    w.txtAdName->setText("taken");
    w.vkCommand2_Click();
    EXPECT_EQ(messages().last(), QStringLiteral("The Ad's name Already exists. Please enter a different name"));
    EXPECT_EQ(pf.fakeDialogs.asked.back().title, kDefaultMsgTitle);
    EXPECT_EQ(pf.readFile("VideoAd/taken/ad.mp4"), QStringLiteral("a video"));
}

TEST_F(VideoAdWindow, DeleteAsksAndDeletesOnlyTheSelectedAd)
{
    addAd("a");
    addAd("b");
    auto& w = window();
    // Nothing selected: nothing is asked and nothing deleted (not the folder of every ad).
    w.ListAd->SetSelectedItem(0);
    w.btnDelete_Click();
    EXPECT_TRUE(pf.fakeDialogs.asked.empty());
    EXPECT_TRUE(adFolderExists("a") && adFolderExists("b"));

    w.ListAd->SetSelectedItem(2);
    pf.fakeDialogs.answers.push_back(MsgAnswer::No);
    w.btnDelete_Click();
    EXPECT_EQ(messages().last(), QStringLiteral("Are You Sure you wnat to Delete this Video Ad?\n\nb"));
    EXPECT_EQ(pf.fakeDialogs.asked.back().title, QStringLiteral("DELETE"));
    EXPECT_EQ(pf.fakeDialogs.asked.back().buttons, MsgButtons::YesNo);
    EXPECT_TRUE(adFolderExists("b"));

    // Another row selected while the question is open: Yes still deletes the ad it names.
    w.ListAd->SetSelectedItem(2);
    pf.fakeDialogs.whileOpen = [&] { w.ListAd->SetSelectedItem(1); };
    pf.fakeDialogs.answers.push_back(MsgAnswer::Yes);
    w.btnDelete_Click();
    pf.fakeDialogs.whileOpen = nullptr;
    EXPECT_FALSE(adFolderExists("b"));
    EXPECT_TRUE(adFolderExists("a"));
    EXPECT_EQ(w.ListAd->Count(), 1);
    EXPECT_EQ(w.breaks().AdCount, 1);
    EXPECT_GE(preview().stops, 1);
}

TEST_F(VideoAdWindow, ClickingAnAdOnlyPreviewsIt)
{
    pf.writeFile("Settings.ini", "[VideoAd]\r\nLastIndex=1\r\n");
    addAd("a");
    addAd("b");
    auto& w = window();
    w.ListAd->SetSelectedItem(2);
    w.ListAd_Click();
    EXPECT_EQ(preview().url(), pf.path("VideoAd/b/ad.mp4"));
    EXPECT_EQ(w.breaks().CurIndex, 1);
}

TEST_F(VideoAdWindow, ClosingOnlyHides)
{
    auto& w = window();
    w.show();
    EXPECT_FALSE(w.close());
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(Forms::unload<frmVideoAdSett>());
    EXPECT_TRUE(Forms::isLoaded<frmVideoAdSett>());
}

// The whole road through the output window: the countdown pauses Player and shows PicVideoAd, AdPlayer's ends come
// back through TimerAdPlayer to NextAd, and the programme plays again with the layer hidden.
TEST_F(VideoAdWindow, ABreakThroughTheOutputWindow)
{
    pf.writeFile("Settings.ini", "[VideoAd]\r\nAdPlay=2\r\nAdTime=1\r\n");
    addAd("a");
    addAd("b");
    auto& out = Forms::get<frmPlayer>();
    auto& programme = *static_cast<FakeMediaPlayer*>(out.Player.get());
    auto& ads = *static_cast<FakeMediaPlayer*>(out.AdPlayer.get());
    out.MainPlay("programme.mp4");
    auto& w = window();
    w.setCountdownOn(true);
    pf.fakeClock.advanceMs(60000);
    EXPECT_EQ(programme.playState(), psPaused);
    EXPECT_TRUE(adLayerOnScreen());
    EXPECT_EQ(w.ListAd->SelectedItem(), 1);
    EXPECT_EQ(ads.url(), pf.path("VideoAd/a/ad.mp4"));
    EXPECT_TRUE(ads.stretchToFit());
    ads.finish();
    pf.fakeClock.advanceMs(500);
    EXPECT_EQ(ads.url(), pf.path("VideoAd/b/ad.mp4"));
    ads.finish();
    pf.fakeClock.advanceMs(500);
    EXPECT_EQ(programme.playState(), psPlaying);
    EXPECT_TRUE(out.PicVideoAd->isHidden());
    EXPECT_TRUE(w.Timer1().isEnabled());
}

// Nothing black on the air: the layer goes up with the first ad's picture (the programme's paused picture until
// then), and comes down at the end only once the programme has its picture.
TEST_F(VideoAdWindow, TheLayerWaitsForTheAdsPictureAndTheProgrammesPicture)
{
    pf.writeFile("Settings.ini", "[VideoAd]\r\nAdPlay=1\r\nAdTime=1\r\n");
    addAd("a");
    auto& out = Forms::get<frmPlayer>();
    auto& programme = *static_cast<FakeMediaPlayer*>(out.Player.get());
    auto& ads = *static_cast<FakeMediaPlayer*>(out.AdPlayer.get());
    out.MainPlay("programme.mp4");
    ads.holdPictures(true);
    auto& w = window();
    w.setCountdownOn(true);
    pf.fakeClock.advanceMs(60000);
    ASSERT_TRUE(w.breaks().inBreak());
    EXPECT_EQ(programme.playState(), psPaused);
    EXPECT_FALSE(adLayerOnScreen()) << "no picture of the ad yet";
    // The ad loads into the layer laid at its full size: its first picture is made at the size it is shown with.
    EXPECT_FALSE(out.PicVideoAd->isHidden());
    EXPECT_EQ(out.PicVideoAd->geometry(), out.rect());
    pf.fakeClock.advanceMs(2000);
    EXPECT_FALSE(adLayerOnScreen());
    ads.pictureArrives();
    EXPECT_TRUE(adLayerOnScreen());

    // A schedule starts the next programme during the break: it waits, loaded and paused, under the ads.
    programme.holdPictures(true);
    out.MainPlay("next.mp4", 5);
    EXPECT_EQ(programme.url(), QStringLiteral("next.mp4"));
    EXPECT_EQ(programme.playState(), psPaused);
    ads.finish();
    pf.fakeClock.advanceMs(500);
    EXPECT_FALSE(w.breaks().inBreak());
    EXPECT_EQ(programme.playState(), psPlaying) << "it plays once the break is over";
    EXPECT_TRUE(adLayerOnScreen()) << "the programme has no picture yet";
    programme.pictureArrives();
    EXPECT_TRUE(out.PicVideoAd->isHidden());
    EXPECT_FALSE(out.programmeHeld());
}

// A programme that never shows a picture does not keep the ads' last picture on the air.
TEST_F(VideoAdWindow, TheLayerGoesAtTheLatestAfterTheResumeWait)
{
    pf.writeFile("Settings.ini", "[VideoAd]\r\nAdPlay=1\r\nAdTime=1\r\n");
    addAd("a");
    auto& out = Forms::get<frmPlayer>();
    auto& programme = *static_cast<FakeMediaPlayer*>(out.Player.get());
    auto& ads = *static_cast<FakeMediaPlayer*>(out.AdPlayer.get());
    programme.holdPictures(true);
    out.MainPlay("programme.mp4");
    window().setCountdownOn(true);
    pf.fakeClock.advanceMs(60000);
    ASSERT_TRUE(adLayerOnScreen());
    ads.finish();
    pf.fakeClock.advanceMs(500);
    pf.fakeClock.advanceMs(videoad::kResumeWaitMs - 1);
    EXPECT_TRUE(adLayerOnScreen());
    pf.fakeClock.advanceMs(1);
    EXPECT_TRUE(out.PicVideoAd->isHidden());
}

// Outside a break a programme started plays at once.
TEST_F(VideoAdWindow, AProgrammeStartedOutsideABreakPlays)
{
    auto& out = Forms::get<frmPlayer>();
    auto& programme = *static_cast<FakeMediaPlayer*>(out.Player.get());
    out.MainPlay("programme.mp4");
    EXPECT_EQ(programme.playState(), psPlaying);
    EXPECT_EQ(programme.pauses, 0);
}

// The preview plays through the station's sound: closing the dialog, or switching the feature off (which asks the
// dialog to unload), stops it.
TEST_F(VideoAdWindow, ClosingStopsThePreview)
{
    addAd("a");
    const std::function<void(frmVideoAdSett&)> closes[] = {
        [](frmVideoAdSett& w) { w.close(); },
        [](frmVideoAdSett&) { Forms::unload<frmVideoAdSett>(); },
    };
    for (const auto& close : closes) {
        auto& w = window();
        w.show();
        w.ListAd->SetSelectedItem(1);
        w.ListAd_Click();
        ASSERT_EQ(preview().playState(), psPlaying);
        close(w);
        EXPECT_EQ(preview().playState(), psStopped);
    }
}

TEST_F(VideoAdWindow, UnloadingTheOutputDuringABreakEndsIt)
{
    pf.writeFile("Settings.ini", "[VideoAd]\r\nAdPlay=2\r\nAdTime=1\r\n");
    addAd("a");
    Forms::get<frmPlayer>();
    auto& w = window();
    w.setCountdownOn(true);
    pf.fakeClock.advanceMs(60000);
    ASSERT_TRUE(w.breaks().inBreak());
    Forms::unload<frmPlayer>();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w.breaks().inBreak());
    EXPECT_TRUE(w.Timer1().isEnabled());
}

TEST(VideoAdFolders, OnlyARegularFileIsCopied)
{
    FakePlatform pf;
    for (const BadFile& bad : makeBadFiles(pf.path("incoming"), QStringLiteral(".mp4"))) {
        if (bad.kind == std::string("empty")) continue;   // an empty file is copied as it is
        FifoRescue rescue(bad.path);
        EXPECT_FALSE(videoad::copyAdFile(bad.path, pf.path("copy.mp4"))) << bad.kind;
        EXPECT_FALSE(rescue.rescued()) << bad.kind << ": the copy blocked opening it";
        EXPECT_FALSE(QFileInfo::exists(pf.path("copy.mp4"))) << bad.kind;
    }
}

TEST(VideoAdFolders, CreateVideoAdFolder)
{
    FakePlatform pf;
    EXPECT_FALSE(CreateVideoAdFolder("first"));   // made, with the VideoAd folder itself
    EXPECT_TRUE(QFileInfo(pf.path("VideoAd/first/adinfo.ini")).isFile());
    EXPECT_EQ(QFileInfo(pf.path("VideoAd/first/adinfo.ini")).size(), 0);
    EXPECT_TRUE(CreateVideoAdFolder("first"));    // already there
    for (const char* bad : {"", ".", "..", "x/y", "../up"}) {
        EXPECT_TRUE(CreateVideoAdFolder(QString::fromUtf8(bad))) << bad;
    }
    EXPECT_FALSE(QFileInfo::exists(pf.path("up")));
    EXPECT_FALSE(QFileInfo::exists(pf.path("VideoAd/x")));
}

} // namespace
