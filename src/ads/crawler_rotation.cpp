#include "crawler_rotation.h"
#include "core/convert/convert.h"
#include "core/convert/value_notes.h"
#include "core/output/band_picture.h"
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
// LastAd is written at most this often, however short the ads' passes are: every write rewrites Settings.ini.
constexpr qint64 kLastAdWriteMicros = 1000000;

void emptyCrawlerValues()
{
    for (QString* v : {&CrawlHeaderPath, &CrawlScorlPath, &CrawlLeftPath, &CrawlRightPath, &CrawlSideWidth,
                       &CrawlHeaderHeight})
        v->clear();
}

} // namespace

// A picture the strip can show: a regular file (a pipe or a device would block the reader) that decodes. The strip
// shows the same decoded picture: a band is decoded once for each version of its file, however often it passes.
bool CrawlerRotation::showablePicture(const QString& path) { return !bandPicture(path).isNull(); }

CrawlerRotation::CrawlerRotation(RotationContext ctx) : ctx_(std::move(ctx)) {}

CrawlerRotation::~CrawlerRotation() { writeLastAd(); }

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
    const QString folder = crawlerAdFolder(name);
    emptyCrawlerValues();
    const int active =
        convert::saturatedInt(convert::leadingNumber(ini.ReadValue(kInfo, QStringLiteral("Active"))));
    if (active == 0) return false;

    // The names adinfo.ini records are files of the ad's own folder; a name reaching elsewhere is refused, as the
    // folder names of the ads are. Without its header the ad is passed over (its band would stay empty on air); a
    // refused end panel is left out, as a missing one is.
    const QString info = QStringLiteral("Ads/%1/adinfo.ini").arg(name);
    auto fileOf = [&](const char* key, bool needed, const char* outcome) {
        const QString stored = ini.ReadValue(kInfo, QString::fromLatin1(key));
        const QString path = crawlerAdFile(folder, stored);
        if (path.isEmpty() && (needed || !stored.isEmpty()))
            convert::noteOnce(convert::valueNote({info, kInfo, QString::fromLatin1(key), stored},
                                                 QStringLiteral("a file name in the ad's folder"),
                                                 QString::fromLatin1(outcome)));
        return path;
    };
    LoadedAd ad;
    ad.headerMovie = fileOf("Header", true, "the ad is passed over");
    ad.scorlPicture = crawlerAdFile(folder, QStringLiteral("scorl.jpg"));
    ad.leftMovie = fileOf("Left", false, "the ad shows no left end");
    ad.rightMovie = fileOf("Right", false, "the ad shows no right end");
    ad.active = active;
    ad.speed = ini.ReadValue(kSettings, QStringLiteral("Speed"));
    if (ad.headerMovie.isEmpty()) return false;
    // A speed that is no positive number would hold the picture still (or run it off to the right) for good.
    if (!(convert::leadingNumber(ad.speed) > 0)) {
        convert::noteOnce(convert::valueNote({info, kSettings, QStringLiteral("Speed"), ad.speed},
                                             QStringLiteral("a positive number"),
                                             QStringLiteral("the ad is passed over")));
        return false;
    }
    // Without its own picture the ad would run under the previous advertiser's.
    if (!showablePicture(ad.scorlPicture)) {
        convert::noteOnce(
            QStringLiteral("Ads/%1/scorl.jpg cannot be read as a picture: the ad is passed over").arg(name));
        return false;
    }
    CrawlHeaderPath = ad.headerMovie;
    CrawlScorlPath = ad.scorlPicture;
    CrawlSpeed = ad.speed;
    CrawlHeaderHeight = ad.headerHeight = ini.ReadValue(kSettings, QStringLiteral("HeaderHeight"));
    CrawlSideWidth = ad.sideWidth = ini.ReadValue(kSettings, QStringLiteral("SideWidth"));
    CrawlAdTop = ad.adTop = ini.ReadValue(kSettings, QStringLiteral("AdTop"));
    CrawlValuesFrom = info;
    // "left." names no file: an ad made without a left end has none.
    if (!ad.leftMovie.isEmpty() && shared::FileExists(ad.leftMovie)) CrawlLeftPath = ad.leftMovie;
    if (!ad.rightMovie.isEmpty() && shared::FileExists(ad.rightMovie)) CrawlRightPath = ad.rightMovie;
    if (ctx_.loaded) ctx_.loaded(ad);
    return true;
}

bool CrawlerRotation::hasRow(int row) const { return row >= 1 && row <= count(); }

void CrawlerRotation::showSelected()
{
    if (ctx_.handOn) ctx_.handOn();
    if (ctx_.autoPreview && ctx_.autoPreview() && ctx_.showPreview) ctx_.showPreview();
    recordLastAd(selected_);
}

Clock& CrawlerRotation::clock() const { return ctx_.clock ? *ctx_.clock : platform().clock(); }

void CrawlerRotation::recordLastAd(int row)
{
    pendingLastAd_ = row;
    const qint64 since = clock().elapsedMicros() - lastAdWrittenAt_;
    if (lastAdWrittenAt_ < 0 || since >= kLastAdWriteMicros) {
        writeLastAd();
        return;
    }
    // Too soon after the last write: the row is written when the second is over (the latest row by then).
    if (!lastAdTimer_) {
        lastAdTimer_ = clock().createTimer();
        lastAdTimer_->onTick = [this] { writeLastAd(); };
    }
    if (!lastAdTimer_->isEnabled()) {
        lastAdTimer_->setInterval(int((kLastAdWriteMicros - since + 999) / 1000));
        lastAdTimer_->setEnabled(true);
    }
}

void CrawlerRotation::writeLastAd()
{
    if (lastAdTimer_) lastAdTimer_->setEnabled(false);
    if (pendingLastAd_ < 0) return;
    OpenSettings();
    IniSett().WriteValue(kAdSettings, QStringLiteral("LastAd"), QString::number(pendingLastAd_));
    pendingLastAd_ = -1;
    lastAdWrittenAt_ = clock().elapsedMicros();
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
    emptyCrawlerValues();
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
