// The broadcast on the air: start and stop, and what it does about a stream that drops, stalls or never opens.
#include "support/fake_clock.h"
#include "webfeed/online_broadcast.h"
#include <QWidget>
#include <gtest/gtest.h>

namespace station::testing {
namespace {

// A stream whose state, position and status the test sets.
class ScriptedPlayer : public MediaPlayer {
public:
    QWidget* view() override { return nullptr; }
    void setUrl(const QString& path) override
    {
        url_ = path;
        urls << path;
        state = path.isEmpty() ? psUndefined : psTransitioning;
        text = path.isEmpty() ? QString() : QStringLiteral("Opening media");
        position = 0;
    }
    QString url() const override { return url_; }
    void play() override {}
    void pause() override {}
    void stop() override
    {
        ++stops;
        state = psStopped;
        text = QStringLiteral("Stopped");
    }
    double currentPosition() const override { return position; }
    void setCurrentPosition(double s) override { position = s; }
    double duration() const override { return 0; }
    int playState() const override { return state; }
    QString status() const override { return text; }
    void setMute(bool on) override { muted = on; }
    bool mute() const override { return muted; }
    void setVolume(int) override {}
    int volume() const override { return 100; }
    void setStretchToFit(bool) override {}
    bool stretchToFit() const override { return true; }

    void playing(double at)
    {
        state = psPlaying;
        text = QStringLiteral("Playing");
        position = at;
    }
    void fail(const QString& why)
    {
        state = psMediaEnded;
        text = why;
    }

    QStringList urls;
    int state = psUndefined, stops = 0;
    double position = 0;
    QString text;
    bool muted = false;

private:
    QString url_;
};

class Broadcast : public ::testing::Test {
protected:
    Broadcast()
    {
        OnlineBroadcast::Output out;
        out.stream = [this]() -> MediaPlayer* { return outputLoaded ? &stream : nullptr; };
        out.programme = [this]() -> MediaPlayer* { return outputLoaded ? &programme : nullptr; };
        out.showLayer = [this](bool on) { layer = on; };
        out.setCaption = [this](const QString& c) { caption = c; };
        b = std::make_unique<OnlineBroadcast>(clock, out);
    }
    void seconds(int n) { clock.advanceMs(qint64(n) * 1000); }
    // Starts the stream and lets it play for a few seconds.
    void onAirPlaying()
    {
        b->start(QStringLiteral("http://tv.example/live.m3u8"), QStringLiteral("News 24"));
        stream.playing(0.5);
        for (int i = 0; i < 3; ++i) {
            stream.position += 1;
            seconds(1);
        }
    }

    FakeClock clock;
    ScriptedPlayer stream, programme;
    bool layer = false, outputLoaded = true;
    QString caption;
    std::unique_ptr<OnlineBroadcast> b;
};

TEST(OnlineBroadcastDelays, GrowThenHoldAtHalfAMinute)
{
    const int expected[] = {1, 2, 4, 8, 16, 30, 30, 30};
    for (int n = 1; n <= OnlineBroadcast::kMaxAttempts; ++n)
        EXPECT_EQ(OnlineBroadcast::retryDelaySeconds(n), expected[n - 1]) << "attempt " << n;
}

TEST_F(Broadcast, StartShowsTheLayerOverTheMutedProgrammeAndStopGivesTheSoundBack)
{
    b->start(QStringLiteral("http://tv.example/live.m3u8"), QStringLiteral("News 24"));
    EXPECT_TRUE(layer);
    EXPECT_EQ(stream.urls, QStringList{QStringLiteral("http://tv.example/live.m3u8")});
    EXPECT_EQ(caption, QStringLiteral("News 24"));
    EXPECT_TRUE(programme.muted);
    EXPECT_EQ(programme.stops, 0) << "the programme keeps playing underneath";
    EXPECT_TRUE(b->onAir());
    EXPECT_EQ(b->status(), QStringLiteral("Opening media"));

    b->stop();
    EXPECT_FALSE(layer);
    EXPECT_FALSE(programme.muted);
    EXPECT_EQ(stream.stops, 1);
    EXPECT_FALSE(b->onAir());
}

// A stream is lost in three ways; each is told in the status and reconnected after the first pause.
TEST_F(Broadcast, ALostStreamIsOpenedAgainAfterAPause)
{
    struct Case {
        const char* what;
        std::function<void(ScriptedPlayer&)> lose;
        int secondsToNotice;
        const char* status;
    } cases[] = {
        {"drop", [](ScriptedPlayer& s) { s.fail(QStringLiteral("Cannot play this item: connection refused")); }, 1,
         "The stream failed (Cannot play this item: connection refused). Reconnecting in 1 s (attempt 1 of 8)"},
        {"live end", [](ScriptedPlayer& s) { s.fail(QStringLiteral("Finished")); }, 1,
         "The stream ended. Reconnecting in 1 s (attempt 1 of 8)"},
        {"stall", [](ScriptedPlayer&) {}, OnlineBroadcast::kStallSeconds,
         "No data from the stream for 8 s. Reconnecting in 1 s (attempt 1 of 8)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        onAirPlaying();
        stream.urls.clear();
        c.lose(stream);
        seconds(c.secondsToNotice);
        EXPECT_EQ(b->status(), QString::fromLatin1(c.status));
        EXPECT_TRUE(stream.urls.isEmpty()) << "not before the pause";
        EXPECT_TRUE(layer);
        EXPECT_TRUE(programme.muted);
        seconds(1);
        EXPECT_EQ(stream.urls, QStringList{QStringLiteral("http://tv.example/live.m3u8")});
        EXPECT_EQ(b->status(), QStringLiteral("Reconnecting (attempt 1 of 8): Opening media"));
        b->stop();
    }
}

TEST_F(Broadcast, AStreamThatNeverOpensIsTriedAgain)
{
    b->start(QStringLiteral("http://tv.example/live.m3u8"), QStringLiteral("News 24"));
    seconds(OnlineBroadcast::kOpenSeconds - 1);
    EXPECT_EQ(b->attempt(), 0);
    seconds(1);
    EXPECT_EQ(b->status(), QStringLiteral("The stream did not open within 15 s. Reconnecting in 1 s (attempt 1 of 8)"));
}

TEST_F(Broadcast, AStreamThatComesBackStartsAFreshRoundOfAttempts)
{
    onAirPlaying();
    stream.fail(QStringLiteral("Error"));
    seconds(2);   // noticed, then the first attempt
    stream.fail(QStringLiteral("Error"));
    seconds(1 + 2);   // noticed, then the second attempt after 2 s
    ASSERT_EQ(b->attempt(), 2);
    stream.playing(10);
    seconds(1);
    stream.position = 11;
    seconds(1);
    EXPECT_EQ(b->attempt(), 0);
    EXPECT_EQ(b->status(), QStringLiteral("Playing"));
    stream.fail(QStringLiteral("Error"));
    seconds(1);
    EXPECT_EQ(b->status(), QStringLiteral("The stream failed (Error). Reconnecting in 1 s (attempt 1 of 8)"));
}

TEST_F(Broadcast, AfterTheLastAttemptTheProgrammeComesBackOnTheAir)
{
    onAirPlaying();
    stream.urls.clear();
    // Every attempt fails at once: the pauses add up to 121 s, plus a second to notice each failure.
    for (int i = 0; i < 200 && b->onAir(); ++i) {
        if (stream.state != psMediaEnded) stream.fail(QStringLiteral("Error"));
        seconds(1);
    }
    EXPECT_EQ(stream.urls.size(), OnlineBroadcast::kMaxAttempts);
    EXPECT_FALSE(b->onAir());
    EXPECT_FALSE(layer);
    EXPECT_FALSE(programme.muted);
    EXPECT_EQ(b->status(), QStringLiteral("The stream failed (Error). The stream could not be reached in 8 attempts: "
                                          "it is off the air and the programme has its sound back"));
    const int n = stream.urls.size();
    seconds(120);
    EXPECT_EQ(stream.urls.size(), n) << "nothing more is tried";
}

TEST_F(Broadcast, StopWhileWaitingToReconnectCancelsTheAttempt)
{
    onAirPlaying();
    stream.fail(QStringLiteral("Error"));
    seconds(1);
    ASSERT_TRUE(b->reconnecting());
    stream.urls.clear();
    b->stop();
    seconds(60);
    EXPECT_TRUE(stream.urls.isEmpty());
    EXPECT_FALSE(layer);
    EXPECT_FALSE(programme.muted);
    EXPECT_EQ(b->status(), QStringLiteral("Stopped"));
}

TEST_F(Broadcast, AnEmptyAddressShowsAnEmptyLayerAndIsNotReconnected)
{
    b->start(QString(), QStringLiteral("News 24"));
    EXPECT_TRUE(layer);
    EXPECT_EQ(caption, QStringLiteral("News 24"));
    EXPECT_TRUE(programme.muted);
    seconds(300);
    EXPECT_EQ(stream.urls, QStringList{QString()});
    EXPECT_TRUE(b->onAir());
}

TEST_F(Broadcast, TheOutputWindowGoingAwayTakesTheStreamOffTheAir)
{
    onAirPlaying();
    outputLoaded = false;
    seconds(1);
    EXPECT_FALSE(b->onAir());
    EXPECT_EQ(b->status(), QStringLiteral("The output window was closed: the stream is off the air"));
    b->stop();   // nothing left to stop; no harm
    EXPECT_FALSE(layer);
}

} // namespace
} // namespace station::testing
