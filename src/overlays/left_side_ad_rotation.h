#pragma once
// The left-side ad rotation: the movie-ad rotation (flash_ad_rotation.h) played in the settings dialog's own
// preview movie, whose counters it watches. Every ad it selects goes to the output window's side panel as well, and
// while the side ad is switched on every step keeps the panel's movie the preview's. Switching the side ad off
// leaves the rotation running in the preview; the panel is then only given each new ad.
#include "flash_ad_rotation.h"

namespace station {

class LeftSideAdRotation : public AdRotation {
public:
    struct Context {
        Clock& clock;
        std::function<MovieControl*()> preview;     // the dialog's preview movie (FlashPreview)
        // The side panel's movie (the output window's FlashSideAd); nullptr while the output window is not loaded.
        std::function<MovieControl*()> sidePanel;
        // The side ad is switched on ([LeftSideAd] Show is exactly "True"), asked at every step.
        std::function<bool()> switchedOn;
        std::function<void(const QString& caption)> frames;
    };
    explicit LeftSideAdRotation(Context ctx);

private:
    void toPanel(const QString& path);
    Context side_;
};

} // namespace station
