// Black on the air, seen from the screen: the seconds of black at a video-ad break's start and at its resume (also
// with a programme started during the break), and the time from an online stream's stall (its picture stops moving:
// the server takes requests and never answers) to the programme back on the screen. BREAKS_LOAD=n runs it beside n
// busy processes; BREAKS_NO_STALL leaves the stream out, BREAKS_STALLS=n stalls it n times (2). The screen is read
// from outside the program by a sampler thread of its own (about every millisecond). A timed scenario: it prints its
// figures, asserts nothing and ignores benchmark flags.
#include "ads/frmVideoAdSett.h"
#include "output_common.h"
#include "screen_sampler.h"
#include "webfeed/online_output.h"
#include "webfeed/online_server.h"
#include <QScreen>
#include <QTemporaryDir>
#include <mutex>

using namespace station;

namespace {

constexpr int kBreaks = 3;
constexpr int kStallLimitMs = 300000;   // a stream still up this long after its stall is given as "more than"

// One look at the screen, summed up.
struct Sample {
    std::int64_t ns;
    double dark, red, blue;
    std::uint64_t sum;   // changes when the picture moves
};

bool reddish(std::uint32_t p) { return bench::red(p) > 150 && bench::green(p) < 90 && bench::blue(p) < 90; }
bool bluish(std::uint32_t p) { return bench::blue(p) > 150 && bench::red(p) < 90 && bench::green(p) < 110; }

// Every look of the sampler kept, summed up, until stopped.
class Tape {
public:
    explicit Tape(const QRect& area) : sampler_(area) {}
    void start()
    {
        {
            std::lock_guard lock(mutex_);
            samples_.clear();
        }
        sampler_.watchFor([this](const bench::Look& l) {
            std::uint64_t sum = 1469598103934665603ull;
            for (std::uint32_t p : l.pixels) sum = (sum ^ p) * 1099511628211ull;
            Sample s{bench::nowNs(), l.share(bench::dark), l.share(reddish), l.share(bluish), sum};
            std::lock_guard lock(mutex_);
            samples_.push_back(s);
            return false;
        });
    }
    std::vector<Sample> stop()
    {
        sampler_.stop();
        std::lock_guard lock(mutex_);
        return samples_;
    }
    bool failed() const { return sampler_.failed(); }

private:
    bench::ScreenSampler sampler_;
    std::mutex mutex_;
    std::vector<Sample> samples_;
};

bool black(const Sample& s) { return s.dark > 0.9; }

// Seconds of black looks between two moments (each look counts until the next).
double blackSeconds(const std::vector<Sample>& tape, std::int64_t from, std::int64_t to)
{
    double s = 0;
    for (size_t i = 0; i + 1 < tape.size(); ++i)
        if (tape[i].ns >= from && tape[i].ns < to && black(tape[i])) s += double(tape[i + 1].ns - tape[i].ns) / 1e9;
    return s;
}

void printFigure(const char* what, const std::vector<double>& v, const char* unit = "s")
{
    if (v.empty()) {
        std::printf("%s: not measured\n", what);
        return;
    }
    std::printf("%s: median %.3f %s, worst %.3f %s (%zu runs)\n", what, bench::percentile(v, 50), unit,
                *std::max_element(v.begin(), v.end()), unit, v.size());
}

QString makeClip(const QString& dir, const QString& source, const QString& seconds, const QString& name)
{
    const QString path = QDir(dir).filePath(name);
    QProcess ff;
    ff.start(QStringLiteral("ffmpeg"),
             {QStringLiteral("-nostdin"), QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"),
              QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), source, QStringLiteral("-t"), seconds,
              QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"), QStringLiteral("ultrafast"),
              QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), path});
    return ff.waitForFinished(60000) && ff.exitStatus() == QProcess::NormalExit && ff.exitCode() == 0 ? path : QString();
}

QRect screenArea()
{
    const QRect s = QGuiApplication::primaryScreen()->geometry();
    return QRect(s.center() - QPoint(160, 120), QSize(320, 240));
}

// Breaks of one red ad over the moving test pattern. startDuring: a new programme is started during each break.
void measureBreaks(const QString& appPath, const QString& programme, const QString& next, const QString& ad,
                   bool startDuring)
{
    bench::layOneAdBreak(appPath, ad);

    bench::Station st(appPath);
    auto& out = st.window();
    auto& player = *static_cast<MpvPlayer*>(out.Player.get());
    if (!player.drawsVideo()) {
        std::printf("no video output on this display: nothing measured\n");
        return;
    }
    auto& w = Forms::get<frmVideoAdSett>();
    std::int64_t pausedNs = -1, adEndNs = -1;
    player.onPlayStateChange = [&](int s) {
        if (s == psPaused && pausedNs < 0) pausedNs = bench::nowNs();
    };
    auto& ads = *out.AdPlayer;
    const auto reportEnd = ads.onMediaChange;
    ads.onMediaChange = [&] {
        if (ads.playState() == psMediaEnded && adEndNs < 0) adEndNs = bench::nowNs();
        reportEnd();
    };
    out.MainPlay(programme);
    bench::runUntil([&] { return player.firstFrameShown(); }, 10000);
    w.setCountdownOn(true);
    Tape tape(screenArea());
    std::vector<double> atStart, atResume, toAd;
    double coldStart = -1, coldResume = -1;
    for (int i = 0; i <= kBreaks; ++i) {
        bench::idle(1500);   // the programme plays a while
        pausedNs = adEndNs = -1;
        tape.start();
        w.breaks().AdTimeCount = 59;   // the next tick starts the break
        if (!bench::runUntil([&] { return pausedNs >= 0; }, 3000)) break;
        if (startDuring) {
            bench::idle(300);
            out.MainPlay(i % 2 ? programme : next);
        }
        if (!bench::runUntil([&] { return adEndNs >= 0; }, 10000)) break;
        bench::idle(3000);   // the resume and the programme moving again
        const std::vector<Sample> looks = tape.stop();
        if (tape.failed()) {
            std::printf("the screen could not be read: nothing measured\n");
            return;
        }
        std::int64_t firstRed = -1;
        for (const Sample& s : looks)
            if (s.ns >= pausedNs && s.red > 0.9) {
                firstRed = s.ns;
                break;
            }
        if (firstRed < 0) {
            std::printf("break %d: the ad never showed on the screen\n", i);
            continue;
        }
        if (i == 0) {   // the first break opens the ad player's window: cold, told apart
            coldStart = blackSeconds(looks, pausedNs, firstRed);
            coldResume = blackSeconds(looks, adEndNs, looks.back().ns);
            continue;
        }
        toAd.push_back(double(firstRed - pausedNs) / 1e6);
        atStart.push_back(blackSeconds(looks, pausedNs, firstRed));
        atResume.push_back(blackSeconds(looks, adEndNs, looks.back().ns));
    }
    const char* how = startDuring ? " (a programme started during the break)" : "";
    std::printf("-- video-ad breaks%s\n", how);
    printFigure("black at the break's start (programme paused to the ad on screen)", atStart);
    printFigure("programme paused to the ad on screen", toAd, "ms");
    printFigure("black at the resume (the ad's end to 3 s later)", atResume);
    std::printf("first break (cold): black at its start %.3f s, at its resume %.3f s\n", coldStart, coldResume);
}

// A live HLS stream of blue with a small moving test pattern in its middle, written in real time while it runs.
class LiveStream {
public:
    explicit LiveStream(const QString& dir)
    {
        ff_.setWorkingDirectory(dir);
        ff_.start(QStringLiteral("ffmpeg"),
                  {QStringLiteral("-nostdin"), QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"),
                   QStringLiteral("-re"), QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                   QStringLiteral("color=c=0x1030e0:size=320x240:rate=25"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                   QStringLiteral("-i"), QStringLiteral("testsrc=size=32x24:rate=25"), QStringLiteral("-filter_complex"),
                   QStringLiteral("[0][1]overlay=(W-w)/2:(H-h)/2"), QStringLiteral("-c:v"), QStringLiteral("libx264"),
                   QStringLiteral("-preset"), QStringLiteral("ultrafast"), QStringLiteral("-pix_fmt"),
                   QStringLiteral("yuv420p"), QStringLiteral("-g"), QStringLiteral("25"), QStringLiteral("-f"),
                   QStringLiteral("hls"), QStringLiteral("-hls_time"), QStringLiteral("1"),
                   QStringLiteral("-hls_list_size"), QStringLiteral("6"), QStringLiteral("-hls_flags"),
                   QStringLiteral("delete_segments"), QStringLiteral("live.m3u8")});
        ready_ = bench::runUntil([&] {
            QFile f(QDir(dir).filePath(QStringLiteral("live.m3u8")));
            return f.open(QIODevice::ReadOnly) && f.readAll().count(".ts") >= 3;
        }, 20000);
    }
    ~LiveStream()
    {
        ff_.kill();
        ff_.waitForFinished(3000);
    }
    bool ready() const { return ready_; }

private:
    QProcess ff_;
    bool ready_ = false;
};

void measureStalls(const QString& appPath, const QString& streamDir, const QString& programme)
{
    LiveStream live(streamDir);
    testing::OnlineServer server(streamDir);
    if (!live.ready() || !server.start()) {
        std::printf("-- online stream stall: no live stream or no local server, nothing measured\n");
        return;
    }
    bench::Station st(appPath);
    auto& out = st.window();
    auto& player = *static_cast<MpvPlayer*>(out.Player.get());
    out.MainPlay(programme);
    bench::runUntil([&] { return player.firstFrameShown(); }, 10000);
    OnlineBroadcast& b = onlineBroadcast();
    Tape tape(screenArea());
    auto streamUp = [&] {
        tape.start();
        bench::idle(300);
        const std::vector<Sample> looks = tape.stop();
        return !looks.empty() && looks.back().blue > 0.8;
    };
    std::vector<double> toProgramme, blackAfter, backAfter;
    b.start(server.url(QStringLiteral("live.m3u8")), QStringLiteral("Blue"));
    const int stalls = qEnvironmentVariableIsSet("BREAKS_STALLS") ? qEnvironmentVariableIntValue("BREAKS_STALLS") : 2;
    for (int i = 0; i < stalls; ++i) {
        if (!bench::runUntil(streamUp, 40000)) {
            std::printf("stall %d: the stream never showed\n", i);
            break;
        }
        bench::idle(2000);
        tape.start();
        server.setSilent(true);
        std::int64_t back = -1;
        bench::runUntil([&] { return !out.picOnline->isVisible(); }, kStallLimitMs);
        bench::idle(1500);
        const std::vector<Sample> looks = tape.stop();
        // The stall: the last look at which the stream's picture still moved.
        std::int64_t stall = -1;
        for (size_t k = 1; k < looks.size(); ++k)
            if (looks[k].blue > 0.8 && looks[k].sum != looks[k - 1].sum) stall = looks[k].ns;
        for (const Sample& s : looks)
            if (stall >= 0 && s.ns > stall && s.blue < 0.6 && s.dark < 0.5) {
                back = s.ns;
                break;
            }
        if (stall < 0 || back < 0) {
            std::printf("stall %d: the programme was not back within %d s\n", i, kStallLimitMs / 1000);
            break;
        }
        toProgramme.push_back(double(back - stall) / 1e9);
        blackAfter.push_back(blackSeconds(looks, stall, back));
        const std::int64_t served = bench::nowNs();
        server.setSilent(false);
        if (bench::runUntil(streamUp, 60000)) backAfter.push_back(double(bench::nowNs() - served) / 1e9);
    }
    b.stop();
    std::printf("-- online stream stall (the server takes requests and never answers)\n");
    printFigure("the stream's picture stopping to the programme back on the screen", toProgramme);
    printFigure("black in that time", blackAfter);
    printFigure("the server answering again to the stream back on the screen", backAfter);
}

} // namespace

int main(int argc, char** argv)
{
    if (!bench::haveDisplay()) return 0;
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    QTemporaryDir dir, streams;
    const QString programme = makeClip(dir.path(), QStringLiteral("testsrc=size=640x360:rate=25"), QStringLiteral("90"),
                                       QStringLiteral("programme.mp4"));
    const QString next = makeClip(dir.path(), QStringLiteral("testsrc2=size=640x360:rate=25"), QStringLiteral("90"),
                                  QStringLiteral("next.mp4"));
    const QString ad = makeClip(dir.path(), QStringLiteral("color=c=red:size=640x360:rate=25"), QStringLiteral("1"),
                                QStringLiteral("red.mp4"));
    if (programme.isEmpty() || next.isEmpty() || ad.isEmpty()) {
        std::printf("ffmpeg could not make the clips: nothing measured\n");
        return 0;
    }
    // BREAKS_LOAD=n: n busy processes keep the machine's processors busy meanwhile.
    std::vector<std::unique_ptr<QProcess>> load;
    for (int i = 0; i < qEnvironmentVariableIntValue("BREAKS_LOAD"); ++i) {
        load.push_back(std::make_unique<QProcess>());
        load.back()->start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("while :; do :; done")});
    }
    if (!load.empty()) std::printf("with %zu busy processes beside\n", load.size());
    measureBreaks(dir.filePath(QStringLiteral("station1")), programme, next, ad, false);
    measureBreaks(dir.filePath(QStringLiteral("station2")), programme, next, ad, true);
    if (!qEnvironmentVariableIsSet("BREAKS_NO_STALL"))
        measureStalls(dir.filePath(QStringLiteral("station3")), streams.path(), programme);
    for (auto& p : load) p->kill(), p->waitForFinished(2000);
    return 0;
}
