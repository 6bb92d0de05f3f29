#include "crawler_values.h"

namespace station {

QString CrawlHeaderPath;
QString CrawlScorlPath;
QString CrawlLeftPath;
QString CrawlRightPath;
QString CrawlSpeed;
QString CrawlHeaderHeight;
QString CrawlSideWidth;
QString CrawlAdTop;

void resetCrawlerValues()
{
    for (QString* v : {&CrawlHeaderPath, &CrawlScorlPath, &CrawlLeftPath, &CrawlRightPath, &CrawlSpeed,
                       &CrawlHeaderHeight, &CrawlSideWidth, &CrawlAdTop})
        v->clear();
}

} // namespace station
