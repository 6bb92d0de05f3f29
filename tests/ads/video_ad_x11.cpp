// A video-ad break on the real players and a real X display: a generated programme, a break of two ads of which the
// second is broken, and the programme coming back at the frame where it paused.
#include "ads/frmVideoAdSett.h"
#include "core/output/crawler_values.h"
#include "core/output/frmPlayer.h"
#include "core/output/output_hooks.h"
#include "output/media_clips.h"
#include "platform/forms.h"
#include "platform/media/mpv_player.h"
#include "platform/platform.h"
#include "platform/real/real_platform.h"
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
// After Qt's headers: Xlib's short macro names clash with Qt's.
#include <X11/Xlib.h>
#include <X11/extensions/shape.h>

// Sizes read as sizes in a failure.
inline void PrintTo(const QSize& s, std::ostream* os) { *os << s.width() << "x" << s.height(); }

namespace station::testing {
namespace {

bool waitFor(const std::function<bool()>& f, int ms) { return QTest::qWaitFor(f, ms); }

void write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

// The sizes on the display of a window and of the windows inside it (the player's own), as the server has them.
std::vector<QSize> sizesOnTheDisplay(WId window)
{
    std::vector<QSize> sizes;
    Display* d = XOpenDisplay(nullptr);
    if (!d) return sizes;
    auto sizeOf = [&](Window w) {
        Window root = 0;
        int x = 0, y = 0;
        unsigned width = 0, height = 0, border = 0, depth = 0;
        if (XGetGeometry(d, w, &root, &x, &y, &width, &height, &border, &depth))
            sizes.emplace_back(int(width), int(height));
    };
    sizeOf(Window(window));
    Window root = 0, parent = 0, *children = nullptr;
    unsigned n = 0;
    if (XQueryTree(d, Window(window), &root, &parent, &children, &n)) {
        for (unsigned i = 0; i < n; ++i) sizeOf(children[i]);
        if (children) XFree(children);
    }
    XCloseDisplay(d);
    return sizes;
}

// Whether anything of a window reaches the screen: it is viewable and its shape is not empty.
bool onTheScreen(WId window)
{
    Display* d = XOpenDisplay(nullptr);
    if (!d) return true;
    XWindowAttributes a{};
    bool on = XGetWindowAttributes(d, Window(window), &a) && a.map_state == IsViewable;
    if (on) {
        int count = 0, ordering = 0;
        XRectangle* r = XShapeGetRectangles(d, Window(window), ShapeBounding, &count, &ordering);
        if (r) XFree(r);
        on = count > 0;
    }
    XCloseDisplay(d);
    return on;
}

TEST(VideoAdBreakOnScreen, TheProgrammeResumesWhereItPaused)
{
    const QString programmeClip = MediaClips::get().clip(8, 320, 240, 25);
    const QString adClip = MediaClips::get().clip(1, 320, 240, 25);
    ASSERT_FALSE(programmeClip.isEmpty() || adClip.isEmpty()) << "ffmpeg could not make the clips";

    QTemporaryDir dir;
    auto pf = createRealPlatform();
    pf->setAppPath(dir.path());
    Platform::install(pf.get());
    outputhooks::hooks() = {};
    resetCrawlerValues();

    // One tick before the break; two ads per break: a good one and a broken one (text under a film's name).
    write(dir.filePath("Settings.ini"), "[VideoAd]\r\nAdPlay=2\r\nAdTime=1\r\nAdTimeCount=59\r\n");
    ASSERT_TRUE(QDir().mkpath(dir.filePath("VideoAd/a good")));
    ASSERT_TRUE(QFile::copy(adClip, dir.filePath("VideoAd/a good/ad.mp4")));
    write(dir.filePath("VideoAd/a good/adinfo.ini"), "[AdInfo]\r\nFileName=ad.mp4\r\n");
    write(dir.filePath("VideoAd/b broken/ad.mp4"), QByteArray("This is not a film.\n").repeated(50));
    write(dir.filePath("VideoAd/b broken/adinfo.ini"), "[AdInfo]\r\nFileName=ad.mp4\r\n");

    auto& out = Forms::get<frmPlayer>();
    out.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&out, 5000));
    auto& programme = *static_cast<MpvPlayer*>(out.Player.get());
    auto& ads = *static_cast<MpvPlayer*>(out.AdPlayer.get());
    int adFrames = 0;
    ads.onFirstFrame = [&] { ++adFrames; };
    out.MainPlay(programmeClip);
    ASSERT_TRUE(waitFor([&] { return programme.firstFrameShown() && programme.currentPosition() > 1.0; }, 10000));

    auto& w = Forms::get<frmVideoAdSett>();
    auto& breaks = w.breaks();
    w.setCountdownOn(true);
    ASSERT_TRUE(waitFor([&] { return breaks.inBreak(); }, 3000)) << "no break started";
    // The layer comes up with the ad's first picture, not before: until then the paused programme stays on.
    EXPECT_TRUE(!onTheScreen(out.PicVideoAd->winId()) || ads.pictureReady());
    ASSERT_TRUE(waitFor([&] { return onTheScreen(out.PicVideoAd->winId()); }, 5000)) << "the ad layer never came up";
    EXPECT_TRUE(ads.pictureReady());
    ASSERT_TRUE(waitFor([&] { return adFrames > 0; }, 5000)) << "the ad's picture never came";

    // Paused: the position stands still while the ads play.
    const double paused = programme.currentPosition();
    double lastInBreak = paused;
    ASSERT_TRUE(waitFor([&] {
        if (breaks.inBreak()) lastInBreak = programme.currentPosition();
        return !breaks.inBreak();
    }, 15000)) << "the break never ended";
    EXPECT_EQ(adFrames, 1);
    EXPECT_NEAR(lastInBreak, paused, 1e-6);
    const double resumedAt = programme.currentPosition();
    EXPECT_LE(std::abs(resumedAt - paused), 1.0 / 25 + 1e-6) << "paused at " << paused << ", resumed at " << resumedAt;
    EXPECT_TRUE(out.PicVideoAd->isHidden());
    EXPECT_TRUE(waitFor([&] { return programme.currentPosition() > resumedAt + 0.3; }, 5000))
        << "the programme did not move again";
    EXPECT_EQ(programme.playState(), psPlaying);
    EXPECT_TRUE(w.Timer1().isEnabled());

    Forms::unloadAll();
    outputhooks::hooks() = {};
    Platform::install(nullptr);
}

// A clip of one plain colour, made with ffmpeg; "" when it failed.
QString plainClip(const QString& folder, const char* colour, double seconds)
{
    const QString path = QDir(folder).filePath(QStringLiteral("%1.mp4").arg(QLatin1String(colour)));
    const int rc = QProcess::execute(
        QStringLiteral("ffmpeg"),
        {"-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
         QStringLiteral("color=c=%1:size=320x240:rate=25:duration=%2").arg(QLatin1String(colour)).arg(seconds), "-c:v",
         "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", path});
    return rc == 0 ? path : QString();
}

// The share of the middle of the screen that is plainly red.
double redInTheMiddle()
{
    const QImage img = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    const QRect r(img.rect().center() - QPoint(80, 60), QSize(160, 120));
    int red = 0, n = 0;
    for (int y = r.top(); y <= r.bottom(); y += 8)
        for (int x = r.left(); x <= r.right(); x += 8, ++n) {
            const QColor c = img.pixelColor(x, y);
            if (c.red() > 150 && c.green() < 90 && c.blue() < 90) ++red;
        }
    return n ? double(red) / n : 0;
}

// A station of one programme and one red video ad whose first break is a second away, its output shown without the
// late second layout (Timer4), so the ad layer has the size of its first layout; the programme playing.
class FirstBreak : public ::testing::Test {
protected:
    void SetUp() override
    {
        programmeClip_ = MediaClips::get().clip(8, 320, 240, 25);
        const QString adClip = plainClip(dir_.path(), "red", 3);
        ASSERT_FALSE(programmeClip_.isEmpty() || adClip.isEmpty()) << "ffmpeg could not make the clips";
        pf_ = createRealPlatform();
        pf_->setAppPath(dir_.path());
        Platform::install(pf_.get());
        outputhooks::hooks() = {};
        resetCrawlerValues();
        write(dir_.filePath("Settings.ini"), "[VideoAd]\r\nAdPlay=1\r\nAdTime=1\r\nAdTimeCount=59\r\n");
        ASSERT_TRUE(QDir().mkpath(dir_.filePath("VideoAd/red")));
        ASSERT_TRUE(QFile::copy(adClip, dir_.filePath("VideoAd/red/ad.mp4")));
        write(dir_.filePath("VideoAd/red/adinfo.ini"), "[AdInfo]\r\nFileName=ad.mp4\r\n");
        out_ = &Forms::get<frmPlayer>();
        out_->Timer4->setEnabled(false);
        out_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(out_, 5000));
        auto& programme = *static_cast<MpvPlayer*>(out_->Player.get());
        out_->MainPlay(programmeClip_);
        ASSERT_TRUE(
            waitFor([&] { return programme.firstFrameShown() && programme.currentPosition() > 0.5; }, 10000));
    }
    void TearDown() override
    {
        Forms::unloadAll();
        outputhooks::hooks() = {};
        Platform::install(nullptr);
    }

    QTemporaryDir dir_;
    QString programmeClip_;
    decltype(createRealPlatform()) pf_;
    frmPlayer* out_ = nullptr;
};

// The ad layer is laid out while hidden and shown for the first time with the first break: the first ad's picture must
// fill the screen as every later one does. The output's late second layout (two seconds after load) is held back, so
// the break comes before it, as in a station whose first break comes early or whose output was laid out again while
// no break was on.
TEST_F(FirstBreak, TheFirstAdOfTheFirstBreakIsOnTheScreen)
{
    frmPlayer& out = *out_;
    ASSERT_TRUE(out.PicVideoAd->isHidden());
    EXPECT_LT(redInTheMiddle(), 0.1) << "the programme is not on the screen before the break";

    auto& w = Forms::get<frmVideoAdSett>();
    auto& breaks = w.breaks();
    w.setCountdownOn(true);
    ASSERT_TRUE(waitFor([&] { return breaks.inBreak(); }, 3000)) << "no break started";
    double best = 0;
    waitFor([&] {
        best = std::max(best, redInTheMiddle());
        return best > 0.9 || !breaks.inBreak();
    }, 6000);
    EXPECT_GT(best, 0.9) << "the first ad never showed on the screen";
    EXPECT_EQ(out.PicVideoAd->size(), out.size()) << "the ad layer does not cover the output";
}

// The first ad's first picture is made in windows that have on the display the size the layer is shown with: one
// made in the small window the hidden layer was made with stood black on the air until the player drew again at
// the new size (up to a second on busy processors). Until then nothing of the layer is on the screen.
TEST_F(FirstBreak, TheFirstAdsPictureIsMadeAtTheSizeItIsShownWith)
{
    frmPlayer& out = *out_;
    auto& ads = *static_cast<MpvPlayer*>(out.AdPlayer.get());
    QWidget* picture = nullptr;
    for (QWidget* c : ads.view()->findChildren<QWidget*>())
        if (c->testAttribute(Qt::WA_NativeWindow)) picture = c;
    ASSERT_TRUE(picture) << "the ad player has no window of its own";

    // The break's first second, at once: the ad is being opened when it returns.
    auto& w = Forms::get<frmVideoAdSett>();
    auto& breaks = w.breaks();
    breaks.Timer1_Timer();
    ASSERT_TRUE(breaks.inBreak()) << "no break started";
    ASSERT_FALSE(ads.pictureReady());
    std::vector<QSize> atPicture;
    bool layerBlank = false;
    QSize wanted;
    auto engine = ads.onPictureReady;
    ads.onPictureReady = [&, engine] {
        wanted = picture->size();
        atPicture = sizesOnTheDisplay(picture->winId());
        layerBlank = !onTheScreen(out.PicVideoAd->winId());
        if (engine) engine();
    };
    ASSERT_TRUE(waitFor([&] { return !atPicture.empty() || !breaks.inBreak(); }, 8000)) << "no picture of the ad";
    ASSERT_FALSE(atPicture.empty()) << "no picture of the ad";
    EXPECT_EQ(wanted, QSize(out.width(), picture->height())) << "the player's window does not span the output";
    EXPECT_GE(atPicture.size(), 2u) << "the player made no window of its own";
    for (const QSize& s : atPicture)
        EXPECT_EQ(s, wanted) << "a window of the ad's picture had another size on the display";
    EXPECT_TRUE(layerBlank) << "the layer was on the screen before the ad's picture";
}

} // namespace
} // namespace station::testing
