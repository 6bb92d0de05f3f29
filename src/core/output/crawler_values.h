#pragma once
// The current crawler ad as the crawler-ad settings hand it to the strip of the output window (and to the preview
// window): four file paths and four lengths, all kept as text and read at each use. The lengths are read with the
// tolerant leading-number conversion, so "" counts as 0; the strip holds them to its window (heldStripLengths).
//   CrawlHeaderPath    header movie across the top of the strip
//   CrawlScorlPath     the scrolling picture
//   CrawlLeftPath      left end movie, "" for none
//   CrawlRightPath     right end movie, "" for none
//   CrawlSpeed         twips the picture moves left per scroll tick
//   CrawlHeaderHeight  twips, height of the header movie
//   CrawlSideWidth     twips, width of each end panel
//   CrawlAdTop         twips from the window's bottom edge to the strip's bottom edge
#include <QString>

namespace station {

extern QString CrawlHeaderPath;
extern QString CrawlScorlPath;
extern QString CrawlLeftPath;
extern QString CrawlRightPath;
extern QString CrawlSpeed;
extern QString CrawlHeaderHeight;
extern QString CrawlSideWidth;
extern QString CrawlAdTop;
// Where the four lengths were read ("Ads/<name>/adinfo.ini"), to name a length the strip cannot use.
extern QString CrawlValuesFrom;

// The strip's three lengths in twips, each held so that the strip stays on a window of the given size with a
// scrolling picture of the given height: the header no taller than leaves the picture on the window, the two end
// panels no wider than half of it each, the strip's distance from the bottom edge no more than leaves the whole
// strip on the window. A length that is held, or that is no number, is named once on standard error with the
// length used; a missing or empty one is 0, as the tolerant reading always gave.
struct StripLengths {
    double headerHeight = 0, sideWidth = 0, adTop = 0;
};
StripLengths heldStripLengths(double windowWidth, double windowHeight, double pictureHeight);

// The fastest step the strip takes, in twips per tick: the top of the crawler dialog's speed slider, some 850
// pixels a second. Faster, the picture jumps by more of its length from one frame to the next than the eye follows,
// and a short picture has passed before it is seen, so the strip asks for its next ad every few ticks.
inline constexpr double kFastestStripSpeed = 200;
// The strip's speed, CrawlSpeed held to 0 .. kFastestStripSpeed. A speed that is held, or that is no number, is
// named once on standard error with the speed used; a missing or empty one is 0, as the tolerant reading gave.
double heldStripSpeed();

// Empties all (a fresh process; tests start from here).
void resetCrawlerValues();

} // namespace station
