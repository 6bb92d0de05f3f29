// From asking for a programme to its first frame on the screen: the output window's MainPlay against a warm mpv
// (started idle beforehand) given the same file over its IPC socket. Both are timed by the same screen sampler, which
// looks for the clip's first picture in the middle of the screen after a black picture; both draw full screen with
// the same video output. Before each run a short black item has ended and stays on the screen, as the programme
// before does on the air. A timed scenario: it prints its figures and ignores benchmark flags.
#include "output_common.h"
#include "screen_sampler.h"
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>

using namespace station;

namespace {

constexpr int kRuns = 8;
constexpr int kHeldMs = 400;   // the black item has ended by then

bool isPicture(const bench::Look& l) { return l.share([](std::uint32_t p) { return !bench::dark(p); }) > 0.5; }
bool isBlack(const bench::Look& l) { return l.share(bench::dark) > 0.98; }

// Lets the event loop run (the station) or sleeps (the other program) until the sampler's condition is met.
bool waitForScreen(bench::ScreenSampler& s, bool runEvents, int timeoutMs)
{
    if (runEvents) return bench::runUntil([&] { return s.hit(); }, timeoutMs);
    QElapsedTimer t;
    t.start();
    while (!s.hit() && !s.failed() && t.elapsed() < timeoutMs) QThread::usleep(500);
    return s.hit();
}

void print(const char* what, const std::vector<double>& v)
{
    std::printf("  %-58s median %7.1f ms (min %.1f, max %.1f, %zu runs)\n", what, bench::percentile(v, 50),
                bench::percentile(v, 0), bench::percentile(v, 100), v.size());
}

} // namespace

int main(int argc, char** argv)
{
    if (!bench::haveDisplay()) return 0;
    QApplication app(argc, argv);   // --benchmark_* flags are left alone
    std::setlocale(LC_NUMERIC, "C");
    QTemporaryDir dir;
    const QString clip = testing::MediaClips::get().clip(3, 1280, 720, 25);
    if (clip.isEmpty()) {
        std::printf("ffmpeg could not make the clip: nothing measured\n");
        return 0;
    }
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QString black = bench::solidColour("black", screen, 0.2);
    // A band across the middle of the picture.
    bench::ScreenSampler sampler(QRect(screen.center().x() - 320, screen.center().y() - 4, 640, 8));
    const QString vo = MpvPlayer::videoOutput();

    std::vector<double> ours, ourSignal;
    {
        bench::Station st(dir.path());
        auto& w = st.window();
        auto& player = *static_cast<MpvPlayer*>(w.Player.get());
        if (!player.drawsVideo()) {
            std::printf("no window system to draw into: nothing measured\n");
            return 0;
        }
        for (int i = 0; i <= kRuns; ++i) {
            sampler.watchFor(isBlack);
            w.MainPlay(black);
            if (!waitForScreen(sampler, true, 5000)) break;
            bench::runUntil([] { return false; }, kHeldMs);
            std::int64_t signalled = -1;
            player.onFirstFrame = [&] { signalled = bench::nowNs(); };
            sampler.watchFor(isPicture);
            const std::int64_t t0 = bench::nowNs();
            w.MainPlay(clip);
            if (!waitForScreen(sampler, true, 10000)) break;
            bench::runUntil([&] { return signalled >= 0; }, 2000);
            player.onFirstFrame = nullptr;
            if (i == 0) continue;   // the first run also opens the audio output and the decoders
            ours.push_back(double(sampler.at() - t0) / 1e6);
            if (signalled >= 0) ourSignal.push_back(double(signalled - t0) / 1e6);
        }
    }
    sampler.stop();

    std::vector<double> theirs;
    if (!bench::mpvProgram().isEmpty()) {
        bench::WarmMpv mpv(vo, screen, dir.path());
        for (int i = 0; mpv.ok() && i <= kRuns; ++i) {
            sampler.watchFor(isBlack);
            mpv.load(black);
            if (!waitForScreen(sampler, false, 5000)) break;
            QThread::msleep(kHeldMs);
            sampler.watchFor(isPicture);
            const std::int64_t t0 = bench::nowNs();
            mpv.load(clip);
            if (!waitForScreen(sampler, false, 10000)) break;
            if (i > 0) theirs.push_back(double(sampler.at() - t0) / 1e6);
        }
    }
    sampler.stop();

    std::printf("asking for a 1280x720 H.264 clip to its first frame on the screen (video output %s):\n", qPrintable(vo));
    print("station, MainPlay to the screen", ours);
    print("station, MainPlay to the player's first-frame signal", ourSignal);
    if (theirs.empty()) {
        std::printf("  warm mpv: not available, no ratio\n");
        return 0;
    }
    print("warm mpv, loadfile over its socket to the screen", theirs);
    std::printf("  ratio station / warm mpv: %.2f (goal <= 1.0)\n",
                bench::percentile(ours, 50) / std::max(1e-9, bench::percentile(theirs, 50)));
    return 0;
}
