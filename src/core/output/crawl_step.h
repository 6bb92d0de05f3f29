#pragma once
// One scroll tick of the crawler strip, apart from any window so that it can be driven directly.

namespace station {

struct CrawlStep {
    double left;    // the scrolling picture's new left edge, twips
    bool nextAd;    // the picture has passed wholly out at the left: the next ad is asked for instead of a move
};

// The picture moves left by speed twips a tick until its left edge lies beyond its own width left of the strip;
// that tick asks for the next ad and leaves the picture where it is.
inline CrawlStep crawlStep(double leftTwips, double pictureWidthTwips, double speed)
{
    if (leftTwips < -pictureWidthTwips) return {leftTwips, true};
    return {leftTwips - speed, false};
}

} // namespace station
