// The real player where no OpenGL context can be made (the offscreen platform): it decodes without a picture and
// keeps the item's timing, its end and its failures.
#include "media_clips.h"
#include "platform/mpv_player.h"
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace station::testing {
namespace {

TEST(MpvWithoutPicture, PlaysToTheEndOnceAndStartsAtAPositionAskedEarly)
{
    const QString clip = MediaClips::get().clip(2);
    ASSERT_FALSE(clip.isEmpty());
    QWidget host;
    MpvPlayer p(&host);
    EXPECT_FALSE(p.drawsVideo());
    int ends = 0, changes = 0;
    p.onMediaChange = [&] {
        ++changes;
        if (p.playState() == psMediaEnded) ++ends;
    };
    p.setUrl(clip);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(p.playState(), psTransitioning);
    p.setCurrentPosition(1.2);   // before the item is open: it starts there
    EXPECT_EQ(p.currentPosition(), 1.2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.playState() == psPlaying; }, 10000));
    EXPECT_GE(p.currentPosition(), 1.19);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ends == 1; }, 10000));
    EXPECT_EQ(p.playState(), psMediaEnded);
    EXPECT_EQ(p.status(), QStringLiteral("Finished"));
    EXPECT_NEAR(p.duration(), 2.0, 0.1);
    QTest::qWaitFor([&] { return ends > 1; }, 500);
    EXPECT_EQ(ends, 1);
}

TEST(MpvWithoutPicture, FailuresAreReportedThroughTheStatus)
{
    auto& c = MediaClips::get();
    QWidget host;
    MpvPlayer p(&host);
    for (const QString& bad : {c.missing(), c.empty(), c.text()}) {
        p.setUrl(bad);
        ASSERT_TRUE(QTest::qWaitFor([&] { return p.playState() == psReady; }, 10000)) << bad.toStdString();
        EXPECT_TRUE(p.status().startsWith(QStringLiteral("Cannot play this item"))) << p.status().toStdString();
        EXPECT_EQ(p.duration(), 0);
    }
    p.setUrl(QString());
    EXPECT_EQ(p.playState(), psUndefined);
}

TEST(MpvWithoutPicture, StopThenPlayStartsTheItemAgain)
{
    const QString clip = MediaClips::get().clip(3);
    ASSERT_FALSE(clip.isEmpty());
    QWidget host;
    MpvPlayer p(&host);
    p.setMute(true);
    p.setVolume(30);
    p.setUrl(clip);
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.currentPosition() > 0.5; }, 10000));
    p.stop();
    EXPECT_EQ(p.playState(), psStopped);
    EXPECT_EQ(p.status(), QStringLiteral("Stopped"));
    EXPECT_EQ(p.currentPosition(), 0);
    p.play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.playState() == psPlaying; }, 10000));
    EXPECT_LT(p.currentPosition(), 0.5);
    EXPECT_TRUE(p.mute());
    EXPECT_EQ(p.volume(), 30);
    EXPECT_EQ(p.url(), clip);
}

} // namespace
} // namespace station::testing
