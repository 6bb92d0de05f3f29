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
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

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
    EXPECT_FALSE(out.PicVideoAd->isHidden());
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

} // namespace
} // namespace station::testing
