// Online channels on the real player and a real X display: a live HLS stream and an HTTP audio stream made by ffmpeg
// at test time, served from 127.0.0.1 by a server the test stops and starts again.
#include "core/output/frmPlayer.h"
#include "core/store/store.h"
#include "online_server.h"
#include "output/media_clips.h"
#include "platform/forms.h"
#include "platform/media/mpv_player.h"
#include "platform/real/real_platform.h"
#include "support/missing.h"
#include "support/wait.h"
#include "webfeed/frmOnline.h"
#include "webfeed/online_output.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace station::testing {
namespace {

using namespace std::chrono_literals;

class OnlineReal : public ::testing::Test {
protected:
    void SetUp() override
    {
        STATION_NEEDS_TOOL("ffmpeg");   // it makes the streams
        platform_ = createRealPlatform();
        platform_->setAppPath(app_.path());
        Platform::install(platform_.get());
    }
    void TearDown() override
    {
        Forms::unloadAll();
        if (live_.state() != QProcess::NotRunning) live_.kill(), live_.waitForFinished(3000);
        server_.reset();
        if (platform_) Platform::install(nullptr);
    }

    static QStringList quiet() { return {QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y")}; }

    // A live HLS stream of a plain blue picture with a tone, one-second segments, written in real time for as long as
    // the test runs. Ready once the playlist names a few segments.
    bool startLiveStream()
    {
        live_.setWorkingDirectory(streams_.path());
        live_.start(QStringLiteral("ffmpeg"),
                    quiet() + QStringList{QStringLiteral("-re"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                                          QStringLiteral("-i"), QStringLiteral("color=c=0x1030e0:size=320x240:rate=25"),
                                          QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                          QStringLiteral("sine=frequency=440"), QStringLiteral("-c:v"), QStringLiteral("libx264"),
                                          QStringLiteral("-preset"), QStringLiteral("ultrafast"), QStringLiteral("-pix_fmt"),
                                          QStringLiteral("yuv420p"), QStringLiteral("-g"), QStringLiteral("25"),
                                          QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-f"), QStringLiteral("hls"),
                                          QStringLiteral("-hls_time"), QStringLiteral("1"), QStringLiteral("-hls_list_size"),
                                          QStringLiteral("6"), QStringLiteral("-hls_flags"), QStringLiteral("delete_segments"),
                                          QStringLiteral("live.m3u8")});
        return waitFor([&] {
            QFile f(QDir(streams_.path()).filePath(QStringLiteral("live.m3u8")));
            return f.open(QIODevice::ReadOnly) && f.readAll().count(".ts") >= 3;
        }, 20s);
    }
    // Thirty seconds of tone as an MP3 file, played as a progressive HTTP download.
    bool makeAudio()
    {
        QProcess p;
        p.start(QStringLiteral("ffmpeg"), quiet() + QStringList{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                                                QStringLiteral("sine=frequency=660:duration=30"),
                                                                QDir(streams_.path()).filePath(QStringLiteral("radio.mp3"))});
        return p.waitForFinished(30000) && p.exitCode() == 0;
    }

    frmPlayer& shownOutput()
    {
        auto& w = Forms::get<frmPlayer>();
        w.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w, 5000));
        return w;
    }
    // The output shown, with the programme (the moving test pattern) playing on it.
    frmPlayer& programmeOnAir()
    {
        const QString clip = MediaClips::get().clip(60);
        EXPECT_FALSE(clip.isEmpty());
        auto& out = shownOutput();
        EXPECT_TRUE(mpv(out.PlayerOnline).drawsVideo()) << "no OpenGL on this display";
        out.MainPlay(clip);
        EXPECT_TRUE(waitFor([&] { return mpv(out.Player).firstFrameShown(); }, 10s));
        return out;
    }
    // The lower right quarter of the screen shows the programme: neither black nor the stream's blue.
    static bool programmeShown()
    {
        const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        const QRect r(shot.width() * 5 / 8, shot.height() * 5 / 8, shot.width() / 4, shot.height() / 4);
        int n = 0, dark = 0;
        for (int y = r.top(); y < r.bottom(); y += 8)
            for (int x = r.left(); x < r.right(); x += 8, ++n) {
                const QColor c = shot.pixelColor(x, y);
                if (c.red() + c.green() + c.blue() < 60) ++dark;
            }
        return n && dark < n / 2 && blue() < 0.05;
    }
    static MpvPlayer& mpv(const std::unique_ptr<MediaPlayer>& p) { return *static_cast<MpvPlayer*>(p.get()); }
    // The share of the screen's lower right quarter (the dialog sits top left) that is the stream's blue.
    static double blue()
    {
        const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        const QRect r(shot.width() * 5 / 8, shot.height() * 5 / 8, shot.width() / 4, shot.height() / 4);
        int n = 0, hit = 0;
        for (int y = r.top(); y < r.bottom(); y += 8)
            for (int x = r.left(); x < r.right(); x += 8, ++n) {
                const QColor c = shot.pixelColor(x, y);
                if (c.blue() > 150 && c.red() < 90 && c.green() < 110) ++hit;
            }
        return n ? double(hit) / n : 0;
    }
    static void clickFirstChannel(frmOnlineChannels& d)
    {
        d.ListType->setCurrentRow(0);
        d.ListType_Click();
        d.ListChannel->setCurrentRow(0);
        d.ListChannel_Click();
    }

    QTemporaryDir app_, streams_;
    std::unique_ptr<Platform> platform_;
    std::unique_ptr<OnlineServer> server_;
    QProcess live_;
};

// The server stalls mid-play (it takes requests and never answers): the programme is back on the screen, with its
// sound, within seconds, and the station answers all along; the server serves again: the stream comes back on its
// own, with its picture.
TEST_F(OnlineReal, AStalledChannelGivesTheProgrammeBackAndComesBackWhenServedAgain)
{
    ASSERT_TRUE(startLiveStream()) << "ffmpeg could not make the live stream";
    server_ = std::make_unique<OnlineServer>(streams_.path());
    ASSERT_NE(server_->start(), 0);
    QDir(app_.path()).mkpath(QStringLiteral("OnlineChannel"));
    OpenTVList();
    IniTV().WriteValue(QStringLiteral("Local"), QStringLiteral("Blue TV"), server_->url(QStringLiteral("live.m3u8")));

    auto& out = programmeOnAir();
    auto& d = Forms::get<frmOnlineTV>();
    d.move(0, 0);
    d.show();
    clickFirstChannel(d);
    d.ThemedButton5_Click();
    ASSERT_TRUE(waitFor([&] { return mpv(out.PlayerOnline).firstFrameShown(); }, 15s)) << d.lblStatus->text().toStdString();
    EXPECT_TRUE(waitFor([] { return blue() > 0.8; }, 5s)) << "the stream covers the programme";
    // Kept for a look: the build folder when the test script runs it, else the temporary folder.
    QGuiApplication::primaryScreen()->grabWindow(0).save(
        QDir(qEnvironmentVariable("STATION_BUILD_DIR", QDir::tempPath())).filePath(QStringLiteral("station-online-tv.png")));
    EXPECT_TRUE(out.Player->mute());
    EXPECT_EQ(out.Player->playState(), psPlaying) << "the programme plays on underneath";
    EXPECT_TRUE(waitFor([&] { return d.lblStatus->text() == QLatin1String("Playing"); }, 5s));

    server_->setSilent(true);
    QElapsedTimer since;
    qint64 longestGap = 0;
    QTimer beat;
    beat.setInterval(50);
    since.start();
    QObject::connect(&beat, &QTimer::timeout, [&] { longestGap = std::max(longestGap, since.restart()); });
    beat.start();
    // What mpv had fetched plays out first (a few one-second segments); then the picture stands still.
    EXPECT_TRUE(waitFor([&] { return !out.picOnline->isVisible() && !out.Player->mute(); }, 20s))
        << d.lblStatus->text().toStdString();
    EXPECT_TRUE(waitFor([] { return programmeShown(); }, 3s)) << "the programme is on the screen again";
    EXPECT_TRUE(d.lblStatus->text().contains(QLatin1String("The programme is on the air")))
        << d.lblStatus->text().toStdString();
    beat.stop();
    EXPECT_LT(longestGap, 1500) << "the control window was held up for " << longestGap << " ms";

    server_->setSilent(false);
    EXPECT_TRUE(waitFor([&] { return out.picOnline->isVisible() && d.lblStatus->text() == QLatin1String("Playing"); },
                        OnlineBroadcast::kRetrySeconds * 1s + 15s))
        << d.lblStatus->text().toStdString();
    EXPECT_TRUE(waitFor([] { return blue() > 0.8; }, 5s)) << "the picture is back";
    EXPECT_TRUE(out.Player->mute());
    EXPECT_FALSE(out.PlayerOnline->mute());

    d.ThemedButton6_Click();
    EXPECT_FALSE(out.Player->mute());
    EXPECT_FALSE(out.picOnline->isVisible());
    EXPECT_TRUE(waitFor([] { return programmeShown(); }, 5s)) << "the programme is on the screen again";
}

// A server that takes the connection and never answers: the black layer put up at the start goes within seconds.
TEST_F(OnlineReal, AChannelThatNeverAnswersGivesTheProgrammeBack)
{
    server_ = std::make_unique<OnlineServer>(streams_.path());
    ASSERT_NE(server_->start(), 0);
    server_->setSilent(true);
    QDir(app_.path()).mkpath(QStringLiteral("OnlineChannel"));
    OpenTVList();
    IniTV().WriteValue(QStringLiteral("Local"), QStringLiteral("Hung TV"), server_->url(QStringLiteral("live.m3u8")));

    auto& out = programmeOnAir();
    auto& d = Forms::get<frmOnlineTV>();
    d.move(0, 0);
    d.show();
    clickFirstChannel(d);
    d.ThemedButton5_Click();
    EXPECT_TRUE(out.picOnline->isVisible());
    EXPECT_TRUE(waitFor([&] { return !out.picOnline->isVisible() && !out.Player->mute(); }, 8s))
        << d.lblStatus->text().toStdString();
    EXPECT_TRUE(waitFor([] { return programmeShown(); }, 3s)) << "the programme is on the screen again";
    EXPECT_TRUE(d.lblStatus->text().startsWith(QLatin1String("The stream did not open")))
        << d.lblStatus->text().toStdString();
    d.ThemedButton6_Click();
}

TEST_F(OnlineReal, ARadioChannelPlaysOverHttp)
{
    ASSERT_TRUE(makeAudio()) << "ffmpeg could not make the audio stream";
    server_ = std::make_unique<OnlineServer>(streams_.path());
    ASSERT_NE(server_->start(), 0);
    QDir(app_.path()).mkpath(QStringLiteral("OnlineChannel"));
    OpenRadioList();
    IniRadio().WriteValue(QStringLiteral("Local"), QStringLiteral("Tone FM"), server_->url(QStringLiteral("radio.mp3")));

    auto& out = shownOutput();
    auto& d = Forms::get<frmOnlineRadio>();
    d.show();
    clickFirstChannel(d);
    d.ThemedButton5_Click();
    ASSERT_TRUE(waitFor([&] { return out.PlayerOnline->playState() == psPlaying && out.PlayerOnline->currentPosition() > 1; }, 15s))
        << d.lblStatus->text().toStdString();
    EXPECT_EQ(out.lblChannelName->text(), QStringLiteral("Tone FM"));
    EXPECT_TRUE(out.Player->mute());
    d.ThemedButton6_Click();
    EXPECT_FALSE(out.Player->mute());
    EXPECT_EQ(out.PlayerOnline->playState(), psStopped);
}

} // namespace
} // namespace station::testing
