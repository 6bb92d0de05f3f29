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
        ready = false;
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
    bool pictureReady() const override { return ready; }

    // Plays from the position on; its first picture comes with it unless the test holds it back.
    void playing(double at, bool picture = true)
    {
        state = psPlaying;
        text = QStringLiteral("Playing");
        position = at;
        if (picture && !ready) {
            ready = true;
            if (onPictureReady) onPictureReady();
        }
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
    bool muted = false, ready = false;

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

    // The stream is down: the layer gone, the programme heard, the stream silent.
    bool down() const { return !layer && !programme.muted && stream.muted; }
    bool up() const { return layer && programme.muted && !stream.muted; }

    FakeClock clock;
    ScriptedPlayer stream, programme;
    bool layer = false, outputLoaded = true;
    QString caption;
    std::unique_ptr<OnlineBroadcast> b;
};

TEST_F(Broadcast, StartShowsTheLayerOverTheMutedProgrammeAndStopGivesTheSoundBack)
{
    b->start(QStringLiteral("http://tv.example/live.m3u8"), QStringLiteral("News 24"));
    EXPECT_TRUE(up());
    EXPECT_EQ(stream.urls, QStringList{QStringLiteral("http://tv.example/live.m3u8")});
    EXPECT_EQ(caption, QStringLiteral("News 24"));
    EXPECT_EQ(programme.stops, 0) << "the programme keeps playing underneath";
    EXPECT_TRUE(b->onAir());
    EXPECT_EQ(b->status(), QStringLiteral("Opening media"));

    b->stop();
    EXPECT_FALSE(layer);
    EXPECT_FALSE(programme.muted);
    EXPECT_FALSE(stream.muted);
    EXPECT_EQ(stream.stops, 1);
    EXPECT_FALSE(b->onAir());
}

// However the stream is lost, the programme is back on the air, picture and sound, within five seconds, the status
// says why, and the channel is tried again at once, out of sight.
TEST_F(Broadcast, ALostStreamGivesTheProgrammeBackWithinFiveSeconds)
{
    struct Case {
        const char* what;
        std::function<void(ScriptedPlayer&)> lose;
        const char* why;
    } cases[] = {
        {"drop", [](ScriptedPlayer& s) { s.fail(QStringLiteral("Cannot play this item: connection refused")); },
         "The stream failed (Cannot play this item: connection refused)"},
        {"live end", [](ScriptedPlayer& s) { s.fail(QStringLiteral("Finished")); }, "The stream ended"},
        {"stall", [](ScriptedPlayer&) {}, "No new pictures from the stream for 3 s"},
        {"buffering", [](ScriptedPlayer& s) { s.state = psBuffering, s.text = QStringLiteral("Buffering"); },
         "No new pictures from the stream for 3 s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        onAirPlaying();
        stream.urls.clear();
        c.lose(stream);
        int waited = 0;
        while (!down() && waited < 60) seconds(1), ++waited;
        EXPECT_LE(waited, 5);
        EXPECT_TRUE(b->onAir());
        EXPECT_TRUE(b->reconnecting());
        EXPECT_EQ(stream.urls, QStringList{QStringLiteral("http://tv.example/live.m3u8")}) << "tried again at once";
        EXPECT_EQ(b->status(), QStringLiteral("%1. The programme is on the air; trying the channel again (attempt 1: "
                                              "Opening media; next in 15 s)").arg(QLatin1String(c.why)));
        b->stop();
    }
}

// A server that takes the connection and never answers: the layer is up at the start, black, and goes within
// seconds.
TEST_F(Broadcast, AStreamThatNeverOpensGivesTheProgrammeBack)
{
    b->start(QStringLiteral("http://tv.example/live.m3u8"), QStringLiteral("News 24"));
    seconds(OnlineBroadcast::kOpenSeconds - 1);
    EXPECT_TRUE(up());
    seconds(1);
    EXPECT_TRUE(down());
    EXPECT_TRUE(b->status().startsWith(QStringLiteral("The stream did not open within 4 s. The programme is on the air")))
        << b->status().toStdString();
}

// In the background the channel is tried every kRetrySeconds; an attempt that opens goes up only with its first
// picture, and the broadcast is then as it was at the start.
TEST_F(Broadcast, TheChannelIsTriedOnASheduleAndGoesUpWithItsFirstPicture)
{
    onAirPlaying();
    stream.fail(QStringLiteral("Error"));
    seconds(1);
    ASSERT_TRUE(down());
    for (int attempt = 1; attempt <= 4; ++attempt) {
        ASSERT_EQ(stream.urls.size(), attempt + 1);
        EXPECT_EQ(b->attempt(), attempt);
        stream.fail(QStringLiteral("Cannot play this item: connection refused"));
        seconds(OnlineBroadcast::kRetrySeconds - 1);
        EXPECT_EQ(stream.urls.size(), attempt + 1) << "not before its time";
        EXPECT_TRUE(down());
        seconds(1);
    }
    stream.playing(0, /*picture*/ false);
    seconds(3);
    EXPECT_TRUE(down()) << "the stream opened but has no picture yet";
    stream.playing(0.2);
    EXPECT_TRUE(up());
    EXPECT_EQ(b->status(), QStringLiteral("Playing"));
    EXPECT_FALSE(b->reconnecting());
    const int n = stream.urls.size();
    for (int i = 0; i < 30; ++i) {
        stream.position += 1;
        seconds(1);
    }
    EXPECT_TRUE(up());
    EXPECT_EQ(stream.urls.size(), n) << "a stream that plays is left alone";
    // Lost again: the programme is back as quickly as the first time.
    seconds(OnlineBroadcast::kStallSeconds + 1);
    EXPECT_TRUE(down());
}

TEST_F(Broadcast, StopWhileTryingAgainCancelsTheAttempts)
{
    onAirPlaying();
    stream.fail(QStringLiteral("Error"));
    seconds(1);
    ASSERT_TRUE(b->reconnecting());
    stream.urls.clear();
    b->stop();
    seconds(60);
    stream.playing(1);   // a late picture of the attempt stopped
    EXPECT_TRUE(stream.urls.isEmpty());
    EXPECT_FALSE(layer);
    EXPECT_FALSE(programme.muted);
    EXPECT_FALSE(stream.muted);
    EXPECT_EQ(b->status(), QStringLiteral("Playing"));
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
