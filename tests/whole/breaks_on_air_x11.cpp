// Video-ad breaks as they reach the air on a busy machine: the whole station with every feature switched on, the
// program held to two processors that busy loops keep busy, breaks of short ads over a programme of one colour.
// The programme's area is read from the screen every few milliseconds by a thread of the test's own: neither the
// X root window (painted a colour nothing else shows) nor black may be seen there, beyond one tenth of a second of
// black.
#include "every_feature.h"
// Xlib's short macro names clash with Qt's: the sampler's header takes them away after the X headers.
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#include "../../bench/screen_sampler.h"
#include "support/missing.h"
#include "whole_station.h"
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <cstring>
#include <sched.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <thread>

using namespace station;
using namespace station::testing::whole;
using station::bench::blue;
using station::bench::green;
using station::bench::Look;
using station::bench::red;

namespace {

// The root window's colour for the test: nothing of the station's is this colour.
constexpr std::uint32_t kRootColour = 0x12e6c8;
// The programme and the ads, 4:3 clips of one colour each.
const QColor kProgramme(128, 128, 0);
const struct {
    const char* name;
    const char* ffmpegColour;
    QColor colour;
} kAds[] = {{"Ad red", "red", QColor(255, 0, 0)}, {"Ad blue", "blue", QColor(0, 0, 255)},
            {"Ad white", "white", QColor(255, 255, 255)}};
constexpr int kAdsPerBreak = 3;
constexpr std::int64_t kBlackLimitNs = 100'000'000;   // 0.1 s
constexpr std::int64_t kSampleEveryNs = 20'000'000;   // the sampler looks at least this often

bool near(std::uint32_t p, QColor c, int tolerance = 60)
{
    return std::abs(red(p) - c.red()) + std::abs(green(p) - c.green()) + std::abs(blue(p) - c.blue()) <= tolerance;
}
bool dark(std::uint32_t p) { return red(p) + green(p) + blue(p) < 90; }
bool root(std::uint32_t p) { return near(p, QColor(QRgb(kRootColour)), 12); }
bool anAd(std::uint32_t p)
{
    return std::any_of(std::begin(kAds), std::end(kAds), [p](const auto& a) { return near(p, a.colour); });
}

// The processors this process may run on; the first two of them hold the station and its busy neighbours.
QString twoProcessors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return {};
    QStringList cpus;
    for (int c = 0; c < CPU_SETSIZE && cpus.size() < 2; ++c)
        if (CPU_ISSET(c, &set)) cpus << QString::number(c);
    return cpus.join(QLatin1Char(','));
}

// The programme's area: the 16-pixel cells of the screen that showed the programme in every one of a few looks
// (the overlays, the strip, the side panel and the picture's side bars are left out).
struct Area {
    QRect bounds;
    std::vector<QPoint> points;   // every fourth pixel of those cells, relative to bounds
};
Area programmeArea(const std::vector<Look>& looks)
{
    constexpr int kCell = 16;
    Area a;
    std::vector<QRect> cells;
    const Look& first = looks.front();
    for (int cy = 0; cy + kCell <= first.height; cy += kCell)
        for (int cx = 0; cx + kCell <= first.width; cx += kCell) {
            bool all = true;
            for (const Look& l : looks)
                for (int y = cy; y < cy + kCell && all; y += 2)
                    for (int x = cx; x < cx + kCell && all; x += 2) all = near(l.at(x, y), kProgramme, 40);
            if (all) cells.emplace_back(cx, cy, kCell, kCell);
        }
    for (const QRect& c : cells) a.bounds |= c;
    for (const QRect& c : cells)
        for (int y = c.top(); y <= c.bottom(); y += 4)
            for (int x = c.left(); x <= c.right(); x += 4) a.points.push_back(QPoint(x, y) - a.bounds.topLeft());
    return a;
}

// Looks at a rectangle of the root window through shared memory where the display offers it (a look at a large
// area then costs the X server a copy, not a trip through the socket), else as the benchmarks look.
class Grabber {
public:
    Grabber(Display* dpy, const QRect& area) : dpy_(dpy), area_(area)
    {
        const int screen = DefaultScreen(dpy);
        if (!XShmQueryExtension(dpy)) return;
        img_ = XShmCreateImage(dpy, DefaultVisual(dpy, screen), unsigned(DefaultDepth(dpy, screen)), ZPixmap, nullptr,
                               &shm_, unsigned(area.width()), unsigned(area.height()));
        if (!img_) return;
        shm_.shmid = shmget(IPC_PRIVATE, size_t(img_->bytes_per_line) * size_t(img_->height), IPC_CREAT | 0600);
        if (shm_.shmid < 0) {
            release();
            return;
        }
        shm_.shmaddr = img_->data = static_cast<char*>(shmat(shm_.shmid, nullptr, 0));
        shmctl(shm_.shmid, IPC_RMID, nullptr);   // gone once both sides let go
        shm_.readOnly = 0;
        if (shm_.shmaddr == reinterpret_cast<char*>(-1) || !XShmAttach(dpy, &shm_)) {
            release();
            return;
        }
        XSync(dpy, 0);
        attached_ = true;
        if (img_->bits_per_pixel != 32) release();
    }
    ~Grabber() { release(); }
    // Takes a look; false when the display gives none.
    bool take()
    {
        if (!attached_) return bench::lookAt(dpy_, area_, copy_);
        return XShmGetImage(dpy_, DefaultRootWindow(dpy_), img_, area_.x(), area_.y(), AllPlanes);
    }
    // A pixel of the look taken, as 0xRRGGBB.
    std::uint32_t at(int x, int y) const
    {
        if (!attached_) return copy_.at(x, y);
        std::uint32_t p;
        std::memcpy(&p, img_->data + size_t(y) * size_t(img_->bytes_per_line) + size_t(x) * 4, 4);
        return p & 0xffffffu;
    }
    // The whole look taken, kept for whoever reads a failure.
    Look whole() const
    {
        if (!attached_) return copy_;
        Look l;
        l.width = area_.width();
        l.height = area_.height();
        l.pixels.resize(size_t(l.width) * size_t(l.height));
        for (int y = 0; y < l.height; ++y)
            for (int x = 0; x < l.width; ++x) l.pixels[size_t(y) * size_t(l.width) + size_t(x)] = at(x, y);
        return l;
    }

private:
    void release()
    {
        if (attached_) XShmDetach(dpy_, &shm_);
        attached_ = false;
        if (img_) {
            if (shm_.shmaddr && shm_.shmaddr != reinterpret_cast<char*>(-1)) shmdt(shm_.shmaddr);
            img_->data = nullptr;
            XDestroyImage(img_);
            img_ = nullptr;
        }
    }
    Display* dpy_;
    QRect area_;
    XImage* img_ = nullptr;
    XShmSegmentInfo shm_{};
    bool attached_ = false;
    Look copy_;   // the look taken without shared memory
};

// One look at the programme's area, summed up.
struct Sample {
    std::int64_t ns;
    double root, dark, programme, ad;
};

// Looks at the area again and again on a thread and an X connection of its own until stopped; the first look of
// the root and the first look of black are kept whole.
class Tape {
public:
    explicit Tape(Area area) : area_(std::move(area)) {}
    ~Tape() { stop(); }
    void start()
    {
        running_ = true;
        thread_ = std::thread([this] {
            Display* dpy = XOpenDisplay(nullptr);
            if (!dpy) return;
            lookUntilStopped(dpy);
            XCloseDisplay(dpy);
        });
    }
    void lookUntilStopped(Display* dpy)
    {
        Grabber grab(dpy, area_.bounds);
        std::unique_lock lock(mutex_);
        while (running_) {
            lock.unlock();
            if (!grab.take()) return;
            Sample s{bench::nowNs(), 0, 0, 0, 0};
            for (const QPoint& p : area_.points) {
                const std::uint32_t px = grab.at(p.x(), p.y());
                s.root += root(px), s.dark += dark(px), s.programme += near(px, kProgramme), s.ad += anAd(px);
            }
            const double n = double(std::max<size_t>(1, area_.points.size()));
            s.root /= n, s.dark /= n, s.programme /= n, s.ad /= n;
            lock.lock();
            if (s.root > 0.001 && firstRoot_.pixels.empty()) firstRoot_ = grab.whole();
            if (s.dark > 0.02 && firstDark_.pixels.empty()) firstDark_ = grab.whole();
            samples_.push_back(s);
            // The next look a couple of milliseconds on, or none once stopped.
            stopped_.wait_for(lock, std::chrono::milliseconds(2), [this] { return !running_; });
        }
    }
    void stop()
    {
        {
            std::lock_guard lock(mutex_);
            running_ = false;
        }
        stopped_.notify_all();
        if (thread_.joinable()) thread_.join();
    }
    std::vector<Sample> samples()
    {
        std::lock_guard lock(mutex_);
        return samples_;
    }
    // Whether a look began an ad break: most of the area shows an ad. Of the area, the points that a layer coming up
    // late on busy processors (the side panel, a feed) covers for good show neither: most of the others, then.
    int breaksSeen()
    {
        std::lock_guard lock(mutex_);
        int n = 0;
        bool in = false;
        for (const Sample& s : samples_) {
            const double open = s.ad + s.programme + s.dark + s.root;
            if (open < 0.5) continue;
            if (!in && s.ad > 0.9 * open) ++n, in = true;
            if (in && s.programme > 0.9 * open) in = false;
        }
        return in ? n - 1 : n;   // a break still on counts once it has ended
    }
    Look firstRoot()
    {
        std::lock_guard lock(mutex_);
        return firstRoot_;
    }
    Look firstDark()
    {
        std::lock_guard lock(mutex_);
        return firstDark_;
    }
    const Area& area() const { return area_; }

private:
    Area area_;
    std::thread thread_;
    std::atomic<bool> running_{false};
    std::mutex mutex_;
    std::condition_variable stopped_;
    std::vector<Sample> samples_;
    Look firstRoot_, firstDark_;
};

// Keeps a look for whoever reads a failure: a picture in the temporary folder, named in the message.
std::string keep(const Look& l, const QRect& where, const char* name)
{
    if (l.pixels.empty()) return {};
    QImage img(l.width, l.height, QImage::Format_RGB32);
    for (int y = 0; y < l.height; ++y)
        for (int x = 0; x < l.width; ++x) img.setPixel(x, y, 0xff000000u | l.at(x, y));
    const QString path = QDir::tempPath() + QStringLiteral("/breaks-on-air-%1.png").arg(QLatin1String(name));
    return img.save(path) ? " (the look of " + std::to_string(where.width()) + "x" + std::to_string(where.height()) +
                                " at " + std::to_string(where.x()) + "," + std::to_string(where.y()) + " kept in " +
                                path.toStdString() + ")"
                          : std::string();
}

class BreaksOnAir : public ::testing::Test {
protected:
    void SetUp() override
    {
        STATION_NEEDS_TOOL("ffmpeg");
        STATION_NEEDS_TOOL("taskset");
        ASSERT_FALSE(sourceDir().isEmpty()) << "STATION_SOURCE_DIR names the source tree";
        display_ = XOpenDisplay(nullptr);
        ASSERT_NE(display_, nullptr) << "no X display";
        // The root window in a colour of its own, so that a look of it is told from the station's black.
        XSetWindowBackground(display_, DefaultRootWindow(display_), kRootColour);
        XClearWindow(display_, DefaultRootWindow(display_));
        XSync(display_, 0);
        screen_ = QRect(0, 0, DisplayWidth(display_, DefaultScreen(display_)),
                        DisplayHeight(display_, DefaultScreen(display_)));
    }
    void TearDown() override
    {
        if (proc_.state() != QProcess::NotRunning) {
            proc_.kill();
            proc_.waitForFinished();
        }
        // The root goes back to black: a later test on this display must not take its colour for a programme.
        if (display_) {
            XSetWindowBackground(display_, DefaultRootWindow(display_), BlackPixel(display_, DefaultScreen(display_)));
            XClearWindow(display_, DefaultRootWindow(display_));
            XSync(display_, 0);
            XCloseDisplay(display_);
        }
    }
    Look look()
    {
        Look l;
        if (!bench::lookAt(display_, screen_, l)) l = {};
        return l;
    }
    double share(const Look& l, QColor c)
    {
        if (l.pixels.empty()) return 0;
        size_t n = 0, all = 0;
        for (size_t i = 0; i < l.pixels.size(); i += 7, ++all) n += near(l.pixels[i], c, 40);
        return double(n) / double(all);
    }

    QTemporaryDir dir_;
    QProcess proc_;
    Display* display_ = nullptr;
    QRect screen_;
};

TEST_F(BreaksOnAir, NeitherTheRootNorBlackReachesTheProgrammeOnTwoBusyProcessors)
{
    QElapsedTimer whole;
    whole.start();
    const QString st = dir_.path() + QStringLiteral("/station");
    const QByteArray stb = st.toUtf8();
    ASSERT_TRUE(makeClip(st + "/Programmes/olive.mp4", "olive", 120));
    ASSERT_TRUE(write(st + "/Playlist/Day.plt", "\r\n[09:00:00 AM]\r\nDuration=0:2:0\r\nEndTime=09:02:00 AM\r\n"
                                                "FileName=olive\r\nPath=" + stb + "/Programmes/olive.mp4\r\n"));
    // The first break some 25 seconds after the start (the station takes a while to come up on busy processors),
    // three ads of a second each in it.
    ASSERT_TRUE(layEveryFeature(st, kFromDaysFirstEntry, 35, kAdsPerBreak));
    // The demo's video ads make way for the test's own.
    ASSERT_TRUE(QDir(st + "/VideoAd").removeRecursively());
    for (const auto& a : kAds) {
        const QString folder = st + "/VideoAd/" + a.name;
        ASSERT_TRUE(makeClip(folder + "/ad.mp4", a.ffmpegColour, 1)) << a.name;
        ASSERT_TRUE(write(folder + "/adinfo.ini", "[AdInfo]\r\nFileName=ad.mp4\r\nCompany=Test\r\nAddress=Here\r\n"));
    }

    std::printf("laid out in %.1f s\n", double(whole.elapsed()) / 1000);
    const QString cpus = twoProcessors();
    ASSERT_FALSE(cpus.isEmpty()) << "the processors of this process are not known";
    BusyLoops load(3, cpus);
    ASSERT_EQ(load.running(), 3u) << "the busy loops did not start";
    ASSERT_TRUE(startStation(proc_, dir_.path(), st, cpus));

    // The programme on air, then its area found from a few looks.
    QElapsedTimer t;
    t.start();
    Look l;
    while (t.elapsed() < 40000 && share(l = look(), kProgramme) < 0.3) QTest::qWait(100);
    ASSERT_GE(share(l, kProgramme), 0.3) << "the programme did not come on air" << keep(l, screen_, "start");
    std::printf("the programme on air %.1f s after the start\n", double(t.elapsed()) / 1000);
    std::vector<Look> looks;
    for (int i = 0; i < 5; ++i, QTest::qWait(100)) looks.push_back(look());
    Tape tape(programmeArea(looks));
    ASSERT_GE(tape.area().points.size(), 2000u) << "too little of the programme is to be seen"
                                                << keep(looks.back(), screen_, "area");

    // Looked at until a break has come and gone and the programme has been back for a while.
    tape.start();
    t.restart();
    while (t.elapsed() < 40000 && tape.breaksSeen() < 1 && proc_.state() == QProcess::Running) QTest::qWait(200);
    QTest::qWait(2000);
    tape.stop();
    ASSERT_EQ(proc_.state(), QProcess::Running) << "the station ended";
    const std::vector<Sample> samples = tape.samples();
    ASSERT_GE(samples.size(), 2u);

    EXPECT_GE(tape.breaksSeen(), 1) << "no break came and went";
    // The looks came often enough to see a moment of a few frames.
    std::vector<std::int64_t> gaps;
    for (size_t i = 1; i < samples.size(); ++i) gaps.push_back(samples[i].ns - samples[i - 1].ns);
    std::sort(gaps.begin(), gaps.end());
    const std::int64_t gap = gaps[gaps.size() / 2], slowGap = gaps[gaps.size() * 95 / 100];
    EXPECT_LE(gap, kSampleEveryNs) << "the screen was looked at only every " << gap / 1000000 << " ms";

    const Area& area = tape.area();
    int rootLooks = 0;
    for (const Sample& s : samples) rootLooks += s.root > 0.001;
    EXPECT_EQ(rootLooks, 0) << "the X root window showed in the programme's area in " << rootLooks << " of "
                            << samples.size() << " looks" << keep(tape.firstRoot(), area.bounds, "root");
    // Black: each stretch of dark looks, from its first look to the first look without it.
    std::int64_t longest = 0, from = -1;
    int stretches = 0;
    for (const Sample& s : samples) {
        const bool black = s.dark > 0.02;
        if (black && from < 0) from = s.ns, ++stretches;
        if (!black && from >= 0) longest = std::max(longest, s.ns - from), from = -1;
    }
    if (from >= 0) longest = std::max(longest, samples.back().ns - from);
    EXPECT_LE(longest, kBlackLimitNs) << "black stood in the programme's area for " << longest / 1000000
                                      << " ms (" << stretches << " times black)"
                                      << keep(tape.firstDark(), area.bounds, "black");
    // What the area showed, look by look, from a second before the first fault: P the programme, A an ad, B black,
    // R the root, ? anything else.
    std::int64_t firstFault = -1;
    for (const Sample& s : samples)
        if (s.root > 0.001 || s.dark > 0.02) {
            firstFault = s.ns;
            break;
        }
    if (firstFault >= 0) {
        std::string line;
        for (const Sample& s : samples) {
            if (s.ns < firstFault - 1000000000 || s.ns > firstFault + 3000000000) continue;
            const char c = s.root > 0.001 ? 'R' : s.dark > 0.02 ? 'B' : s.programme > 0.9 ? 'P' : s.ad > 0.9 ? 'A' : '?';
            line += c;
            if (c == 'B' || c == 'R' || c == '?') line += "(" + std::to_string((s.ns - firstFault) / 1000000) + ")";
        }
        std::printf("from a second before the first fault: %s\n", line.c_str());
    }
    std::printf("%zu looks, every %.1f ms (%.1f ms at the 95th percentile); %d times black, the longest %.0f ms\n",
                samples.size(), double(gap) / 1e6, double(slowGap) / 1e6, stretches, double(longest) / 1e6);
}

} // namespace
