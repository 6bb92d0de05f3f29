/*
 * Holds the current crawler ad's settings as global text and reads the strip's lengths and speed
 * from it through convert::heldNumber. Any value that is held is named against file
 * CrawlValuesFrom, section "Settings".
 */
#include "crawler_values.h"
#include "core/convert/value_notes.h"
#include <algorithm>

namespace station {

QString CrawlHeaderPath;
QString CrawlScorlPath;
QString CrawlLeftPath;
QString CrawlRightPath;
QString CrawlSpeed;
QString CrawlHeaderHeight;
QString CrawlSideWidth;
QString CrawlAdTop;
QString CrawlValuesFrom;

StripLengths heldStripLengths(double windowWidth, double windowHeight, double pictureHeight)
{
    // Negative sizes count as 0, so every range keeps lo <= hi.
    const double w = std::max(0.0, windowWidth), h = std::max(0.0, windowHeight);
    auto held = [](const char* key, const QString& value, double hi) {
        return convert::heldNumber({CrawlValuesFrom, QStringLiteral("Settings"), QString::fromLatin1(key), value}, 0,
                                   std::max(0.0, hi));
    };
    StripLengths l;
    // With a window 6000 high and a picture 1000 high, the header is held to at most 5000.
    l.headerHeight = held("HeaderHeight", CrawlHeaderHeight, h - std::max(0.0, pictureHeight));
    l.sideWidth = held("SideWidth", CrawlSideWidth, w / 2);
    // This uses the header height as already held: with header 2000, adTop may be at most 3000.
    l.adTop = held("AdTop", CrawlAdTop, h - l.headerHeight - std::max(0.0, pictureHeight));
    return l;
}

double heldStripSpeed()
{
    return convert::heldNumber({CrawlValuesFrom, QStringLiteral("Settings"), QStringLiteral("Speed"), CrawlSpeed}, 0,
                               kFastestStripSpeed);
}

void resetCrawlerValues()
{
    // CrawlValuesFrom is emptied as well, so later notes carry no file name.
    for (QString* v : {&CrawlHeaderPath, &CrawlScorlPath, &CrawlLeftPath, &CrawlRightPath, &CrawlSpeed,
                       &CrawlHeaderHeight, &CrawlSideWidth, &CrawlAdTop, &CrawlValuesFrom})
        v->clear();
}

} // namespace station
