#pragma once
// The current crawler ad as the crawler-ad settings hand it to the strip of the output window (and to the preview
// window): four file paths and four lengths, all kept as text and read at each use. The lengths are read with the
// tolerant leading-number conversion, so "" counts as 0.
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

// Empties all eight (a fresh process; tests start from here).
void resetCrawlerValues();

} // namespace station
