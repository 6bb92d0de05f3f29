// The settings dialogs on a real X display, driven with the pointer as the operator drives them: the station starts
// from its folder with the Flash ad and the left-side ad on (so start-up loads their dialogs hidden), the menu opens
// the Flash-ad dialog whole and in front of another dialog, and "Delete theame" pressed while one ad is on air deletes
// that ad although the rotation moves on to the next one while the question is open.
#include "shell/frmMid.h"
#include "overlays/frmFlashAdSett.h"
#include "overlays/frmLeftSideAdSett.h"
#include "overlays/overlay_sett.h"
#include "overlays/overlay_window.h"
#include "platform/forms.h"
#include "movie/swf_fixtures.h"
#include "platform/platform.h"
#include "platform/real/real_platform.h"
#include "support/missing.h"
#include "support/wait.h"
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace station;
using namespace station::testing;
using namespace std::chrono_literals;

namespace {

const QColor kCoffee(0, 0, 255), kTravel(255, 0, 0);

bool near(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) <= 90;
}

QColor onScreen(QPoint p) { return QGuiApplication::primaryScreen()->grabWindow(0).toImage().pixelColor(p); }

bool write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// A left click where the pointer is taken to, through the X server.
bool click(QWidget* w, QPoint local)
{
    const QPoint at = w->mapToGlobal(local);
    return QProcess::execute(QStringLiteral("xdotool"), {"mousemove", QString::number(at.x()), QString::number(at.y()),
                                                         "click", "1"}) == 0;
}
bool click(QWidget* w) { return click(w, w->rect().center()); }

class DialogsOnX11 : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        const QString st = dir_->path();
        configHome_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", (st + QStringLiteral("/.config")).toUtf8());   // the start-with-login entry
        // Coffee comes first (two seconds), then Travel (five seconds).
        write(st + "/Media/FlashAd/Spots/coffee.swf", filledMovie(kCoffee, 50));
        write(st + "/Media/FlashAd/Spots/travel.swf", filledMovie(kTravel, 125));
        write(st + "/Media/LeftSideAd/Shop/s.swf", filledMovie(QColor(255, 255, 0), 50));
        QDir().mkpath(st + "/Media/Logo/Plain");
        write(st + "/Settings.ini",
              "[Settings]\nStartUp=1\nShowMouse=1\nShowTaskbar=1\n[FlashAd]\nShow=True\nLeft=14250\nLastPath=" +
                  st.toUtf8() + "/Media/FlashAd/Spots\n[LeftSideAd]\nShow=True\nLastPath=" + st.toUtf8() +
                  "/Media/LeftSideAd/Shop\n");
        platform_ = createRealPlatform();
        platform_->setAppPath(st);
        Platform::install(platform_.get());
        frmMid& m = Forms::get<frmMid>();
        m.setGeometry(0, 0, 900, 700);
        // The overlay stands on the right, clear of the control window.
        Forms::get<frmFlashAdShow>().move(950, 420);
    }
    static void TearDownTestSuite()
    {
        Forms::unloadAll();
        Platform::install(nullptr);
        platform_.reset();
        dir_.reset();
        if (configHome_.isEmpty()) qunsetenv("XDG_CONFIG_HOME");
        else qputenv("XDG_CONFIG_HOME", configHome_);
    }
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY")) STATION_MISSING("an X display");
        STATION_NEEDS_TOOL("xdotool");
    }

    static frmMid& mid() { return Forms::get<frmMid>(); }
    static QString path(const char* sub) { return dir_->filePath(QString::fromLatin1(sub)); }

    // The operator's way through the menu bar: the top menu, then each sub-menu, then the entry.
    static ::testing::AssertionResult choose(const QStringList& names)
    {
        frmMid& m = mid();
        QWidget* from = m.menuBar();
        for (int i = 0; i < names.size(); ++i) {
            QAction* a = m.mnu(names[i]);
            if (!a) return ::testing::AssertionFailure() << "no entry " << names[i].toStdString();
            const QRect r = i == 0 ? m.menuBar()->actionGeometry(a) : static_cast<QMenu*>(from)->actionGeometry(a);
            if (!click(from, r.center())) return ::testing::AssertionFailure() << "xdotool failed";
            if (i + 1 == names.size()) break;
            QMenu* opened = m.menuOf(names[i]);
            if (!waitFor([&] { return opened && opened->isVisible(); }, 5s))
                return ::testing::AssertionFailure() << names[i].toStdString() << " did not open";
            from = opened;
        }
        return ::testing::AssertionSuccess();
    }

    static inline std::unique_ptr<QTemporaryDir> dir_;
    static inline std::unique_ptr<Platform> platform_;
    static inline QByteArray configHome_;
};

TEST_F(DialogsOnX11, TheMenuOpensADialogThatStartUpLoadedHiddenWholeAndInFront)
{
    frmFlashAdSett& d = Forms::get<frmFlashAdSett>();
    ASSERT_TRUE(Forms::isLoaded<frmLeftSideAdSett>());
    ASSERT_FALSE(d.isVisible()) << "start-up loads the dialog hidden";
    ASSERT_TRUE(waitFor([] { return mid().isVisible(); }, 5s));

    ASSERT_TRUE(choose({"mnuLogo", "mnuFlashLogo"}));
    ASSERT_TRUE(waitFor([] { return Forms::isLoaded<frmLogoSett>() && Forms::get<frmLogoSett>().isVisible(); }, 5s));
    ASSERT_TRUE(choose({"mnuAd", "mnuAdSettings", "mnuFlashAd"}));
    ASSERT_TRUE(waitFor([&] { return d.isVisible(); }, 5s));
    EXPECT_EQ(d.size(), QSize(640, 420));
    auto* sub = qobject_cast<QMdiSubWindow*>(d.parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(mid().mdiArea->activeSubWindow(), sub);
    // In front: its controls are what stands at their places on the screen, over the logo dialog.
    for (QWidget* control : {static_cast<QWidget*>(d.btnDelete), static_cast<QWidget*>(d.chkShowLogo)})
        EXPECT_EQ(QApplication::widgetAt(control->mapToGlobal(control->rect().center())), control)
            << control->objectName().toStdString();
}

TEST_F(DialogsOnX11, DeleteTheamePressedOnTravelDeletesTravelWhileCoffeeComesOn)
{
    frmFlashAdSett& d = Forms::get<frmFlashAdSett>();
    if (!d.isVisible()) ASSERT_TRUE(choose({"mnuAd", "mnuAdSettings", "mnuFlashAd"}));
    ASSERT_TRUE(waitFor([&] { return d.isVisible(); }, 5s));
    frmFlashAdShow& ad = Forms::get<frmFlashAdShow>();
    const auto overlayShows = [&](QColor c) { return near(onScreen(ad.frameGeometry().center()), c); };

    ASSERT_TRUE(waitFor([&] { return d.m_Path().endsWith("travel.swf") && overlayShows(kTravel); }, 30s))
        << "Travel never came on air: " << d.m_Path().toStdString();

    // The question is answered only once the rotation has put Coffee on the air under it.
    QString asked;
    bool answered = false;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || answered) return;
        asked = box->text();
        if (!d.m_Path().endsWith("coffee.swf") || !overlayShows(kCoffee)) return;
        answered = true;
        click(box->button(QMessageBox::Yes));
    });
    answer.start(100);
    ASSERT_TRUE(click(d.btnDelete));
    const bool done = waitFor([&] { return answered && !QApplication::activeModalWidget(); }, 20s);
    answer.stop();
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->reject();
    ASSERT_TRUE(done) << "the question was not answered; asked: " << asked.toStdString();

    EXPECT_EQ(asked, "Are You Sure you wnat to Delete this Ad?\n\ntravel.swf");
    EXPECT_FALSE(QFile::exists(path("Media/FlashAd/Spots/travel.swf")));
    EXPECT_TRUE(QFile::exists(path("Media/FlashAd/Spots/coffee.swf")));
    EXPECT_TRUE(d.rotation().running());
    EXPECT_TRUE(overlayShows(kCoffee));
}

} // namespace
