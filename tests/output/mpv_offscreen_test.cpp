// The real player where no OpenGL context can be made (the offscreen platform): it decodes without a picture and
// keeps the item's timing, its end and its failures.
#include "media_clips.h"
#include "platform/media/mpv_player.h"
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

// Whatever is given, the item ends, once: a station waiting on an item that never ends is off the air.
TEST(MpvWithoutPicture, EveryItemEndsOnceAndThoseThatCannotPlaySayWhy)
{
    auto& c = MediaClips::get();
    struct Case {
        const char* kind;
        QString path;
        bool playable;   // plays (some of) its content before it ends
    } cases[] = {
        {"missing", c.missing(), false},        {"zero bytes", c.empty(), false},
        {"text named .mp4", c.text(), false},   {"folder", c.folderOfClips(), false},
        {"NUL in the name", c.nulInName(), false}, {"truncated", c.truncated(), false},
        {"audio only", c.audioOnly(), true},    {"picture without sound", c.videoOnly(), true},    {"picture named .mp4", c.picture(), true},
    };
    QWidget host;
    MpvPlayer p(&host);
    p.setMute(true);
    for (const Case& k : cases) {
        ASSERT_FALSE(k.path.isEmpty()) << k.kind;
        int ends = 0;
        p.onMediaChange = [&] {
            if (p.playState() == psMediaEnded) ++ends;
        };
        p.setUrl(k.path);
        ASSERT_TRUE(QTest::qWaitFor([&] { return ends > 0; }, 10000))
            << k.kind << ": state " << p.playState() << ", " << p.status().toStdString();
        EXPECT_EQ(p.playState(), psMediaEnded) << k.kind;
        if (k.playable)
            EXPECT_EQ(p.status(), QStringLiteral("Finished")) << k.kind << " plays to its end";
        else
            EXPECT_TRUE(p.status().startsWith(QStringLiteral("Cannot play this item")) || p.duration() < 2)
                << k.kind << ": " << p.status().toStdString();
        QTest::qWait(200);
        EXPECT_EQ(ends, 1) << k.kind;
    }
    p.setUrl(QString());
    EXPECT_EQ(p.playState(), psUndefined);
}

// The resume opens the item at its stored position: the first position it reports is already there.
TEST(MpvWithoutPicture, StartsAtThePositionGivenWithTheItem)
{
    const QString clip = MediaClips::get().clip(3);
    ASSERT_FALSE(clip.isEmpty());
    QWidget host;
    MpvPlayer p(&host);
    p.setMute(true);
    double first = -1;
    p.onPlayStateChange = [&](int s) {
        if (s == psPlaying && first < 0) first = p.currentPosition();
    };
    p.setUrlAt(clip, 2.0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return first >= 0; }, 10000));
    EXPECT_GE(first, 1.9);
    EXPECT_LT(first, 2.5);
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
