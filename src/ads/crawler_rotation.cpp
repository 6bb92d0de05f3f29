#include "crawler_rotation.h"
#include "core/convert/convert.h"
#include "core/output/crawler_values.h"
#include "core/shared/procedures.h"
#include "core/store/store.h"
#include "platform/platform.h"

namespace station::crawler {

namespace {
const QString kInfo = QStringLiteral("Info"), kSettings = QStringLiteral("Settings"),
              kAdSettings = QStringLiteral("AdSettings");
// A step that found nothing to show looks again at most this often: the strip asks on every tick while it is empty.
constexpr qint64 kEmptyRetryMicros = 1000000;
} // namespace

CrawlerRotation::CrawlerRotation(RotationContext ctx) : ctx_(std::move(ctx)) {}

QString CrawlerRotation::name(int row) const
{
    return row >= 1 && row <= count() ? rows_[row - 1].name : QString();
}

void CrawlerRotation::select(int row)
{
    selected_ = row >= 1 && row <= count() ? row : 0;
    if (ctx_.selected) ctx_.selected(selected_);
}

void CrawlerRotation::loadList()
{
    const QString was = name(selected_);
    rows_ = crawlerAdRows(platform().path(QStringLiteral("Ads")) + QLatin1Char('/'));
    selected_ = 0;
    for (int r = 1; r <= count() && !was.isEmpty(); ++r)
        if (rows_[r - 1].name == was) selected_ = r;
    if (ctx_.listChanged) ctx_.listChanged();
    if (ctx_.selected) ctx_.selected(selected_);
}

bool CrawlerRotation::LoadAda(const QString& name)
{
    OpenAdInfo(name);
    IniFile& ini = IniAd();
    const QString folder = platform().path(QStringLiteral("Ads/") + name) + QLatin1Char('/');
    for (QString* v : {&CrawlHeaderPath, &CrawlScorlPath, &CrawlLeftPath, &CrawlRightPath, &CrawlSideWidth,
                       &CrawlHeaderHeight})
        v->clear();
    const int active = int(convert::leadingNumber(ini.ReadValue(kInfo, QStringLiteral("Active"))));
    if (active == 0) return false;

    LoadedAd ad;
    ad.headerMovie = folder + ini.ReadValue(kInfo, QStringLiteral("Header"));
    ad.scorlPicture = folder + QStringLiteral("scorl.jpg");
    ad.leftMovie = folder + ini.ReadValue(kInfo, QStringLiteral("Left"));
    ad.rightMovie = folder + ini.ReadValue(kInfo, QStringLiteral("Right"));
    ad.active = active;
    CrawlHeaderPath = ad.headerMovie;
    CrawlScorlPath = ad.scorlPicture;
    CrawlSpeed = ad.speed = ini.ReadValue(kSettings, QStringLiteral("Speed"));
    CrawlHeaderHeight = ad.headerHeight = ini.ReadValue(kSettings, QStringLiteral("HeaderHeight"));
    CrawlSideWidth = ad.sideWidth = ini.ReadValue(kSettings, QStringLiteral("SideWidth"));
    CrawlAdTop = ad.adTop = ini.ReadValue(kSettings, QStringLiteral("AdTop"));
    // "left." names no file: an ad made without a left end has none.
    if (shared::FileExists(ad.leftMovie)) CrawlLeftPath = ad.leftMovie;
    if (shared::FileExists(ad.rightMovie)) CrawlRightPath = ad.rightMovie;
    if (ctx_.loaded) ctx_.loaded(ad);
    return true;
}

bool CrawlerRotation::hasRow(int row) const { return row >= 1 && row <= count(); }

void CrawlerRotation::showSelected()
{
    if (ctx_.handOn) ctx_.handOn();
    if (ctx_.autoPreview && ctx_.autoPreview() && ctx_.showPreview) ctx_.showPreview();
    OpenSettings();
    IniSett().WriteValue(kAdSettings, QStringLiteral("LastAd"), QString::number(selected_));
}

void CrawlerRotation::NextAd()
{
    OpenSettings();
    const qint64 now = ctx_.clock ? ctx_.clock->elapsedMicros() : 0;
    if (emptyAt_ >= 0 && now - emptyAt_ < kEmptyRetryMicros) return;
    // Every row is tried at most once; the first active one after CurAd is the next ad.
    for (int tries = 0; tries < count(); ++tries) {
        CurAd = CurAd + 1 > count() || CurAd < 0 ? 1 : CurAd + 1;
        select(CurAd);
        if (LoadAda(name(CurAd))) {
            emptyAt_ = -1;
            showSelected();
            return;
        }
    }
    for (QString* v : {&CrawlHeaderPath, &CrawlScorlPath, &CrawlLeftPath, &CrawlRightPath, &CrawlSideWidth,
                       &CrawlHeaderHeight})
        v->clear();
    emptyAt_ = now;
    if (ctx_.clearStrip) ctx_.clearStrip();
}

void CrawlerRotation::ListAd_Click()
{
    if (!hasRow(selected_)) return;
    if (!LoadAda(name(selected_))) {
        // An inactive row runs a rotation step from where the rotation stands; a click always looks at once.
        emptyAt_ = -1;
        NextAd();
        return;
    }
    emptyAt_ = -1;
    showSelected();
}

void CrawlerRotation::LoadSett()
{
    const auto last = convert::wholeNumber(IniSett().ReadValue(kAdSettings, QStringLiteral("LastAd")));
    const long long row = last ? convert::roundHalfEven(*last) : 0;
    if (row < 1 || row > count()) {
        // No row of that number: the rotation starts from before the first row, so its step shows the first
        // active ad (or empties the strip when there is none).
        CurAd = 0;
        emptyAt_ = -1;
        NextAd();
        return;
    }
    CurAd = int(row);
    select(CurAd);
    ListAd_Click();
}

} // namespace station::crawler
