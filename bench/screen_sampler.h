#pragma once
// What reaches the screen, seen from outside the program measured: a thread of its own with its own X connection
// reads a rectangle of the root window again and again (about every millisecond) and notes when the pixels first
// meet a condition, or every time they change. The station and the bare mpv are timed by the same sampler.
#include <QRect>
#include <QSysInfo>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <atomic>
#include <chrono>
#include <cstring>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace station::bench {

inline std::int64_t nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The pixels of one look at the rectangle, as 0xRRGGBB.
struct Look {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    // Share of the pixels that pass a test.
    double share(const std::function<bool(std::uint32_t)>& test) const
    {
        if (pixels.empty()) return 0;
        size_t n = 0;
        for (std::uint32_t p : pixels) n += test(p) ? 1 : 0;
        return double(n) / double(pixels.size());
    }
};

inline int red(std::uint32_t p) { return int(p >> 16 & 0xff); }
inline int green(std::uint32_t p) { return int(p >> 8 & 0xff); }
inline int blue(std::uint32_t p) { return int(p & 0xff); }
inline bool dark(std::uint32_t p) { return red(p) + green(p) + blue(p) < 60; }
inline bool magenta(std::uint32_t p) { return red(p) > 190 && green(p) < 70 && blue(p) > 190; }

// One look at a rectangle of the root window over an open connection; false when the server gives no picture.
inline bool lookAt(Display* dpy, const QRect& area, Look& look)
{
    XImage* img = XGetImage(dpy, DefaultRootWindow(dpy), area.x(), area.y(), unsigned(area.width()),
                            unsigned(area.height()), AllPlanes, ZPixmap);
    if (!img) return false;
    look.width = area.width();
    look.height = area.height();
    look.pixels.resize(size_t(look.width) * size_t(look.height));
    // The usual true-colour layout is read straight from the rows: a pixel at a time through XGetPixel takes tens
    // of milliseconds for a whole screen, too slow to see a moment of a few frames.
    const bool direct = img->bits_per_pixel == 32 && img->red_mask == 0xff0000 && img->green_mask == 0xff00 &&
                        img->blue_mask == 0xff && img->byte_order == (QSysInfo::ByteOrder == QSysInfo::LittleEndian
                                                                          ? LSBFirst
                                                                          : MSBFirst);
    for (int y = 0; y < look.height; ++y) {
        std::uint32_t* row = look.pixels.data() + size_t(y) * size_t(look.width);
        if (direct) {
            std::memcpy(row, img->data + size_t(y) * size_t(img->bytes_per_line), size_t(look.width) * 4);
            for (int x = 0; x < look.width; ++x) row[x] &= 0xffffffu;
        } else {
            for (int x = 0; x < look.width; ++x) row[x] = std::uint32_t(XGetPixel(img, x, y)) & 0xffffffu;
        }
    }
    XDestroyImage(img);
    return true;
}

class ScreenSampler {
public:
    explicit ScreenSampler(const QRect& area) : area_(area) {}
    ~ScreenSampler() { stop(); }

    // Looks until cond holds; the time of that look is then at(). Any earlier watch ends.
    void watchFor(std::function<bool(const Look&)> cond)
    {
        stop();
        hitNs_ = -1;
        start([this, cond = std::move(cond)](const Look& l, std::int64_t t) {
            if (!cond(l)) return true;
            hitNs_ = t;
            return false;
        });
    }
    // Notes the time of every look that differs from the one before.
    void recordChanges()
    {
        stop();
        {
            std::lock_guard lock(mutex_);
            changes_.clear();
        }
        auto last = std::make_shared<std::vector<std::uint32_t>>();
        start([this, last](const Look& l, std::int64_t t) {
            if (!last->empty() && *last != l.pixels) {
                std::lock_guard lock(mutex_);
                changes_.push_back(t);
            }
            *last = l.pixels;
            return true;
        });
    }
    // Notes the time and the centre pixel of every look whose centre pixel differs from the one before.
    struct Change {
        std::int64_t ns;
        std::uint32_t centre;
    };
    void recordCentre()
    {
        stop();
        {
            std::lock_guard lock(mutex_);
            centres_.clear();
        }
        start([this](const Look& l, std::int64_t t) {
            const std::uint32_t c = l.at(l.width / 2, l.height / 2);
            std::lock_guard lock(mutex_);
            if (centres_.empty() || centres_.back().centre != c) centres_.push_back({t, c});
            return true;
        });
    }
    std::vector<Change> centreChanges()
    {
        std::lock_guard lock(mutex_);
        return centres_;
    }
    void stop()
    {
        running_ = false;
        if (thread_.joinable()) thread_.join();
    }
    // steady-clock nanoseconds of the first look that met the condition, or -1.
    std::int64_t at() const { return hitNs_; }
    bool hit() const { return hitNs_ >= 0; }
    std::vector<std::int64_t> changes()
    {
        std::lock_guard lock(mutex_);
        return changes_;
    }
    bool failed() const { return failed_; }

private:
    void start(std::function<bool(const Look&, std::int64_t)> onLook)
    {
        running_ = true;
        thread_ = std::thread([this, onLook = std::move(onLook)] {
            Display* dpy = XOpenDisplay(nullptr);
            if (!dpy) {
                failed_ = true;
                return;
            }
            Look look;
            while (running_) {
                const bool got = lookAt(dpy, area_, look);
                const std::int64_t t = nowNs();
                if (!got) {
                    failed_ = true;
                    break;
                }
                if (!onLook(look, t)) break;
                std::this_thread::sleep_for(std::chrono::microseconds(700));
            }
            XCloseDisplay(dpy);
        });
    }

    QRect area_;
    std::thread thread_;
    std::atomic<bool> running_{false}, failed_{false};
    std::atomic<std::int64_t> hitNs_{-1};
    std::mutex mutex_;
    std::vector<std::int64_t> changes_;
    std::vector<Change> centres_;
};

} // namespace station::bench

// Xlib's short macro names clash with Qt's names in the code that follows.
#undef None
#undef Bool
#undef Status
#undef Unsorted
#undef KeyPress
#undef KeyRelease
#undef FocusIn
#undef FocusOut
#undef Expose
#undef FontChange
#undef CursorShape
