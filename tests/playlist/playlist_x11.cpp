// The playlist manager on the real player and a real X display: a folder of clips made with ffmpeg at test time
// plays on the output window one after another.
#include "core/output/frmPlayer.h"
#include "core/output/output_hooks.h"
#include "core/playlist/frmPlaylist.h"
#include "platform/forms.h"
#include "platform/mpv_player.h"
#include "platform/platform.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace station;

namespace {

bool makeClip(const QString& path, int frequency)
{
    QProcess p;
    p.start(QStringLiteral("ffmpeg"),
            {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:duration=1",
             "-f", "lavfi", "-i", QStringLiteral("sine=frequency=%1:duration=1").arg(frequency), "-c:v", "libx264",
             "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest", path});
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

class RealPlaylist : public ::testing::Test {
protected:
    RealPlaylist()
    {
        platform_ = createRealPlatform();
        platform_->setAppPath(dir_.path());
        Platform::install(platform_.get());
    }
    ~RealPlaylist() override
    {
        Forms::unloadAll();
        outputhooks::hooks() = {};
        Platform::install(nullptr);
    }
    QTemporaryDir dir_;
    std::unique_ptr<Platform> platform_;
};

} // namespace

TEST_F(RealPlaylist, PlaysAFolderOneAfterAnotherOnTheOutputWindow)
{
    if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty()) GTEST_SKIP() << "ffmpeg is not installed";
    const QString media = dir_.filePath(QStringLiteral("Media"));
    QDir().mkpath(media);
    int tone = 440;
    for (auto name : {"a.mp4", "b.mp4", "c.mp4"})
        ASSERT_TRUE(makeClip(media + QLatin1Char('/') + name, tone += 110)) << name;
    QFile ini(dir_.filePath(QStringLiteral("Settings.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(QStringLiteral("[Playlist]\r\nFolderPath=%1\r\nPlayLocation=1\r\nOneAfterAnother=1\r\n").arg(media).toUtf8());
    ini.close();

    frmPlayer& out = Forms::get<frmPlayer>();
    if (!dynamic_cast<MpvPlayer*>(out.Player.get())) GTEST_SKIP() << "the real media player is not there";
    out.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&out, 5000));

    frmPlaylist& manager = Forms::get<frmPlaylist>();
    QStringList seen;
    auto follow = [&] {
        const QString url = out.Player->url();
        if (!url.isEmpty() && (seen.isEmpty() || seen.last() != url)) seen << url;
    };
    manager.PlayNext();
    follow();
    // b (the second file) first, then c, then the folder wraps to a: each started when the one before ended.
    for (int step = 0; step < 2; ++step) {
        const qsizetype before = seen.size();
        const bool next = QTest::qWaitFor([&] { follow(); return seen.size() > before; }, 15000);
        EXPECT_TRUE(next) << "step " << step << ": " << out.Player->url().toStdString() << " state "
                          << out.Player->playState() << " status " << out.Player->status().toStdString() << " at "
                          << out.Player->currentPosition() << " of " << out.Player->duration();
    }
    EXPECT_EQ(seen.join(' ').toStdString(), (QStringList{media + "/b.mp4", media + "/c.mp4", media + "/a.mp4"}).join(' ').toStdString());
    EXPECT_TRUE(manager.Timer4().isEnabled());
    EXPECT_TRUE(QTest::qWaitFor([&] { return manager.SldPlayer->Max() == 1; }, 5000));
}
