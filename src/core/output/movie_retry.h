#pragma once
// The station's own movies (logo, clock, sticker, ticker, the strip's header) are not given up for good: one that
// failed is given again now and then, for its file may have been mended, or it failed for something around it.
#include "platform/movie_control.h"
#include "platform/platform.h"
#include <functional>
#include <memory>

namespace station {

class MovieRetry {
public:
    static constexpr int kEveryMs = 30 * 1000;
    // `given` runs after the movie was given again (to set its variables anew).
    explicit MovieRetry(MovieControl& movie, std::function<void()> given = {})
        : movie_(movie), given_(std::move(given)),
          timer_(platform().clock().makeTimer(kEveryMs, [this] { look(); }, true))
    {
    }

private:
    void look()
    {
        const QString path = movie_.movie();
        if (path.isEmpty() || movie_.failure().isEmpty()) return;
        movie_.setMovie(path);
        if (given_) given_();
    }

    MovieControl& movie_;
    std::function<void()> given_;
    std::unique_ptr<Timer> timer_;
};

} // namespace station
