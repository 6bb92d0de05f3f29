// The operator's side of the crawler dialog: the new-ad save and its checks, the copies, delete, Play/Stop, the
// "Active" box and the sliders.
#include "crawler_fixture.h"
#include "ads/crawler_ad_folders.h"
#include "support/special_files.h"
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace station::testing {
namespace {

class Editor : public CrawlerTest {
protected:
    // Picked files for a new ad.
    void pickFiles(bool withLeft = false)
    {
        CrawlHeaderPath = pf.writeFile("pick/intro.swf", "FWS-header");
        CrawlScorlPath = pf.writeFile("pick/band.jpg", "JPEG-band");
        CrawlLeftPath = withLeft ? pf.writeFile("pick/logo.jpg", "JPEG-left") : QString();
        CrawlRightPath.clear();
    }
    QStringList adFolders() { return QDir(pf.path("Ads")).entryList(QDir::Dirs | QDir::NoDotAndDotDot); }
    crawler::NewAd named(const QString& name)
    {
        crawler::NewAd ad;
        ad.name = name;
        ad.company = QStringLiteral("Acme");
        ad.startDate = QDate(2026, 1, 2);
        ad.endDate = QDate(2026, 2, 3);
        ad.headerHeight = 600;
        ad.sideWidth = 900;
        ad.adTop = 150;
        return ad;
    }
};

// The dialog's picture preview reads the picked file by the station's one rule: what is no regular file is not
// opened (a FIFO would hold the station while the strip runs) and shows nothing.
TEST_F(Editor, ThePreviewOfAPickedPictureNeitherBlocksNorShowsABadFile)
{
    frmAdSett& d = dialog();
    for (const BadFile& bad : makeBadFiles(pf.path("pick"), QStringLiteral(".jpg"))) {
        pf.fakeDialogs.texts = {bad.path};
        FifoRescue rescue(bad.path);
        d.editor().pick(crawler::Pick::Scorl);
        EXPECT_FALSE(rescue.rescued()) << bad.kind << ": the preview blocked opening it";
        EXPECT_TRUE(d.picScorl->pixmap().isNull()) << bad.kind;
    }
}

TEST_F(Editor, SaveCopiesTheFilesAndDescribesTheAd)
{
    makeAd({"Old", "1"});
    frmAdSett& d = dialog();
    pickFiles(true);
    ASSERT_TRUE(d.editor().save(named(QStringLiteral("Spring"))));
    const QString folder = QStringLiteral("Ads/Spring/");
    EXPECT_EQ(pf.readFile(folder + "header.swf"), QStringLiteral("FWS-header"));
    EXPECT_EQ(pf.readFile(folder + "scorl.jpg"), QStringLiteral("JPEG-band"));
    EXPECT_EQ(pf.readFile(folder + "left.jpg"), QStringLiteral("JPEG-left"));
    // Only the ad's own files: no temporary copy is left behind.
    EXPECT_EQ(QDir(pf.path(folder)).entryList(QDir::Files, QDir::Name),
              (QStringList{"adinfo.ini", "header.swf", "left.jpg", "scorl.jpg"}));
    OpenAdInfo(QStringLiteral("Spring"));
    const std::pair<const char*, const char*> keys[] = {
        {"Info/CompanyName", "Acme"}, {"Info/Active", "1"},        {"Info/Header", "header.swf"},
        {"Info/Left", "left.jpg"},    {"Info/Right", "right."},    {"Settings/Speed", "30"},
        {"Settings/HeaderHeight", "600"}, {"Settings/SideWidth", "900"}, {"Settings/AdTop", "150"}};
    for (const auto& [path, value] : keys) {
        const QStringList sk = QString::fromLatin1(path).split('/');
        EXPECT_EQ(IniAd().ReadValue(sk[0], sk[1]), QString::fromLatin1(value)) << path;
    }
    EXPECT_EQ(d.ListAd->Count(), 2);
    EXPECT_EQ(d.ListAd->Text(2), QStringLiteral("Spring"));
}

// A name becomes a folder name: nothing is made for one that would leave the Ads folder or name no folder.
TEST_F(Editor, NamesThatAreNoFolderNameAreRefused)
{
    frmAdSett& d = dialog();
    pickFiles();
    struct { const char* name; const char* message; } cases[] = {
        {"", "Please enter a Ad's name"},
        {"/", "cannot be"},
        {"../Outside", "cannot be"},
        {"a/b", "cannot be"},
        {".", "cannot be"},
        {"..", "cannot be"},
        {"a\\b", "cannot be"},
    };
    for (const auto& c : cases) {
        pf.fakeDialogs.asked.clear();
        EXPECT_FALSE(d.editor().save(named(QString::fromUtf8(c.name)))) << c.name;
        ASSERT_EQ(pf.fakeDialogs.messages().size(), 1) << c.name;
        EXPECT_TRUE(pf.fakeDialogs.messages().front().contains(QString::fromLatin1(c.message))) << c.name;
    }
    EXPECT_TRUE(adFolders().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(pf.path("Outside")));
}

TEST_F(Editor, MissingHeaderOrPictureAsksForItAndSavesNothing)
{
    frmAdSett& d = dialog();
    pf.fakeDialogs.texts = {QString()};   // the picker that opens is cancelled
    EXPECT_FALSE(d.editor().save(named("X")));
    CrawlHeaderPath = pf.writeFile("pick/intro.swf", "FWS");
    pf.fakeDialogs.texts = {QString()};
    EXPECT_FALSE(d.editor().save(named("X")));
    EXPECT_EQ(pf.fakeDialogs.messages(), (QStringList{"Please select a Ad's header", "Please select a Ad's scorl"}));
    QStringList pickers;
    for (const auto& a : pf.fakeDialogs.asked)
        if (a.kind == QLatin1String("file")) pickers << a.title;
    EXPECT_EQ(pickers, (QStringList{"Load Ad's header file", "Load Ad's scorl file"}));
    EXPECT_TRUE(adFolders().isEmpty());
}

TEST_F(Editor, ExistingNameOverwritesNothing)
{
    makeAd({"Spring", "1"});
    const QString before = pf.readFile("Ads/Spring/adinfo.ini");
    frmAdSett& d = dialog();
    pickFiles();
    EXPECT_FALSE(d.editor().save(named("Spring")));
    EXPECT_EQ(pf.fakeDialogs.messages().last(),
              QStringLiteral("The Ad's name Already exists. Please enter a different name"));
    EXPECT_EQ(pf.readFile("Ads/Spring/adinfo.ini"), before);
}

// A copy that fails says so, and the half-made ad is taken away again: it never joins the rotation.
TEST_F(Editor, FailedCopyLeavesNoHalfAd)
{
    frmAdSett& d = dialog();
    struct { const char* what; bool folderSource; } cases[] = {{"missing picture", false}, {"folder picture", true}};
    for (const auto& c : cases) {
        pickFiles();
        CrawlScorlPath = c.folderSource ? pf.path("pick") : pf.path("pick/gone.jpg");
        pf.fakeDialogs.asked.clear();
        EXPECT_FALSE(d.editor().save(named("Broken"))) << c.what;
        ASSERT_EQ(pf.fakeDialogs.messages().size(), 1) << c.what;
        EXPECT_TRUE(pf.fakeDialogs.messages().front().startsWith("The Ad could not be saved")) << c.what;
        EXPECT_TRUE(adFolders().isEmpty()) << c.what;
        EXPECT_EQ(d.rotation().count(), 0) << c.what;
    }
}

// The copy goes to a temporary file first: a copy that fails part-way leaves the target as it was.
TEST_F(Editor, CopyNeverLeavesATruncatedTarget)
{
    const QString target = pf.writeFile("Ads/A/scorl.jpg", "the whole old picture");
    QString error;
    EXPECT_FALSE(copyCrawlerAdFile(pf.path("nothing-here.jpg"), target, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(pf.readFile("Ads/A/scorl.jpg"), QStringLiteral("the whole old picture"));
    const QString source = pf.writeFile("new.jpg", QByteArray(3 << 20, 'x'));
    EXPECT_TRUE(copyCrawlerAdFile(source, target, &error));
    EXPECT_EQ(QFileInfo(target).size(), 3 << 20);
    EXPECT_EQ(QDir(pf.path("Ads/A")).entryList(QDir::Files), QStringList{"scorl.jpg"});
}

TEST_F(Editor, RemoveAsksAndDeletesTheSelectedAd)
{
    makeAds({{"A", "1"}, {"B", "1"}});
    frmAdSett& d = dialog();
    d.rotation().select(2);
    pf.fakeDialogs.answers = {MsgAnswer::No};
    d.editor().remove();
    EXPECT_EQ(adFolders(), (QStringList{"A", "B"}));
    // The rotation selects the next ad while the question is open: Yes still deletes the ad the question names.
    pf.fakeDialogs.whileOpen = [&] { d.rotation().select(1); };
    pf.fakeDialogs.answers = {MsgAnswer::Yes};
    d.editor().remove();
    pf.fakeDialogs.whileOpen = nullptr;
    EXPECT_EQ(adFolders(), QStringList{"A"});
    EXPECT_EQ(d.ListAd->Count(), 1);
    EXPECT_EQ(pf.fakeDialogs.asked.back().text, QStringLiteral("Are You Sure you wnat to Delete this AD?\n\nB"));
    EXPECT_EQ(pf.fakeDialogs.asked.back().title, QStringLiteral("DELETE AD"));
    // A step that reaches the now-missing row wraps to the first.
    d.rotation().CurAd = 1;
    d.NextAd();
    EXPECT_EQ(d.rotation().CurAd, 1);
}

TEST_F(Editor, PlayStopSwitchesTheStripTimer)
{
    makeAd({"A", "1"});
    frmAdSett& d = dialog();
    Timer& strip = *output().Timer1;
    strip.setEnabled(false);   // the crawler switched off in the menu
    EXPECT_EQ(d.btnPlay->text(), QStringLiteral("Stop"));
    d.btnPlay->click();
    EXPECT_FALSE(strip.isEnabled());
    EXPECT_EQ(d.btnPlay->text(), QStringLiteral("Play"));
    d.btnPlay->click();
    EXPECT_TRUE(strip.isEnabled());
    EXPECT_EQ(d.btnPlay->text(), QStringLiteral("Stop"));
}

TEST_F(Editor, UntickingActiveShowsInactiveAndTheRotationSkipsTheAd)
{
    makeAds({{"A", "1"}, {"B", "1"}});
    frmAdSett& d = dialog();
    d.rotation().select(2);
    d.chkAdActive->setChecked(false);
    d.chkAdActive_Click();
    EXPECT_EQ(d.ListAd->SubItem(2, 5), QStringLiteral("Inactive"));
    d.NextAd();
    d.NextAd();
    EXPECT_EQ(shown(), (QStringList{"A", "A", "A"}));
}

// A loaded ad sets the sliders without writing them back, even where a slider clamps the stored value.
TEST_F(Editor, LoadingAnAdWritesNothingBackAndSlidersEditTheSelectedAd)
{
    makeAd({"A", "1", 40, 1});
    frmAdSett& d = dialog();
    EXPECT_EQ(d.SldSpeed->Value(), 5);
    EXPECT_EQ(d.lblSpeed->text(), QStringLiteral("Speed: 1"));
    OpenAdInfo("A");
    EXPECT_EQ(IniAd().ReadValue("Settings", "Speed"), QStringLiteral("1"));

    d.rotation().select(1);
    d.SldSpeed->SetValue(80);
    EXPECT_EQ(CrawlSpeed, QStringLiteral("80"));
    EXPECT_EQ(d.lblSpeed->text(), QStringLiteral("Scorl speed: 80"));
    d.editor().slider(crawler::SliderKind::AdTop, 450);
    EXPECT_EQ(CrawlAdTop, QStringLiteral("450"));
    OpenAdInfo("A");
    EXPECT_EQ(IniAd().ReadValue("Settings", "Speed"), QStringLiteral("80"));
    EXPECT_EQ(IniAd().ReadValue("Settings", "AdTop"), QStringLiteral("450"));
    EXPECT_EQ(output().PicAd->y(), 1080 - output().PicAd->height() - 30);
}

TEST_F(Editor, CheckBoxesAreStoredAndRestored)
{
    IniSett().WriteValue("AdSettings", "AutoView", "1");
    makeAd({"A", "1"});
    frmAdSett& d = dialog();
    EXPECT_TRUE(d.chkView->isChecked());
    EXPECT_FALSE(d.chkShowAd->isChecked());
    // With "Auto preview" every step shows the preview window, the dialog hidden or not.
    EXPECT_TRUE(Forms::get<frmAdView>().isVisible());
    Forms::get<frmAdView>().hide();
    d.NextAd();
    EXPECT_TRUE(Forms::get<frmAdView>().isVisible());
    d.chkShowAd->click();
    d.chkView->click();
    EXPECT_EQ(IniSett().ReadValue("AdSettings", "ShowAd"), QStringLiteral("1"));
    EXPECT_EQ(IniSett().ReadValue("AdSettings", "AutoView"), QStringLiteral("0"));
}

TEST_F(Editor, TheDialogOnlyHidesWhenAskedToUnload)
{
    frmAdSett& d = dialog();
    d.show();
    EXPECT_FALSE(Forms::unload<frmAdSett>());
    EXPECT_TRUE(Forms::isLoaded<frmAdSett>());
    EXPECT_FALSE(d.isVisible());
    ASSERT_TRUE(outputhooks::hooks().crawlerNextAd);
}

} // namespace
} // namespace station::testing
