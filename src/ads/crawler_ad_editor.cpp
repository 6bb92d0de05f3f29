/*
 * Turns the crawler-ad dialog's actions into changes of the process-wide crawler values
 * (CrawlHeaderPath, CrawlSpeed and the rest) and of an ad's adinfo.ini, then asks the rotation to
 * reload its list. The pickers and sliders write those globals straight away. save reads them back
 * to build a new ad folder, and slider and setActive write into the adinfo.ini of the row selected
 * in the rotation. Each per-ad write opens that ad with OpenAdInfo before IniAd() is used. The
 * widgets are reached only through the EditorContext callbacks; each optional one is tested before
 * it is called, while dialogs is dereferenced unchecked and so must be set.
 */
#include "crawler_ad_editor.h"
#include "core/convert/convert.h"
#include "core/output/crawler_values.h"
#include "core/shared/procedures.h"
#include "core/store/store.h"
#include "platform/platform.h"
#include <QFileInfo>

namespace station::crawler {

namespace {
const QString kInfo = QStringLiteral("Info"), kSettings = QStringLiteral("Settings");
const QString kMovieFilter = QStringLiteral("JPG or Flash file|*.jpg;*.swf;");

// Maps a picker to the global path it fills. Right falls out of the switch to the final return, so
// every enumerator yields a reference.
QString& valueOf(Pick p)
{
    switch (p) {
    case Pick::Header: return CrawlHeaderPath;
    case Pick::Scorl: return CrawlScorlPath;
    case Pick::Left: return CrawlLeftPath;
    case Pick::Right: break;
    }
    return CrawlRightPath;
}
} // namespace

CrawlerAdEditor::CrawlerAdEditor(CrawlerRotation& rotation, EditorContext ctx) : rot_(rotation), ctx_(std::move(ctx)) {}

QString CrawlerAdEditor::pickerTitle(Pick p)
{
    switch (p) {
    case Pick::Header: return QStringLiteral("Load Ad's header file");
    case Pick::Scorl: return QStringLiteral("Load Ad's scorl file");
    case Pick::Left: return QStringLiteral("Load Ad's left content");
    case Pick::Right: break;
    }
    return QStringLiteral("Load Ad's right content");
}

// These key names are the ones save writes under [Settings], so a slider moved later overwrites
// the value the ad was saved with.
QString CrawlerAdEditor::sliderKey(SliderKind k)
{
    switch (k) {
    case SliderKind::Speed: return QStringLiteral("Speed");
    case SliderKind::Height: return QStringLiteral("HeaderHeight");
    case SliderKind::Side: return QStringLiteral("SideWidth");
    case SliderKind::AdTop: break;
    }
    return QStringLiteral("AdTop");
}

void CrawlerAdEditor::pick(Pick p)
{
    // The scorl accepts only JPG; the other three pickers also accept .swf.
    const QString filter = p == Pick::Scorl ? QStringLiteral("JPG file only|*.jpg;") : kMovieFilter;
    const QString path = ctx_.dialogs->fileOpen(pickerTitle(p), filter);
    // A cancelled dialog returns an empty path, which leaves both the control and the global
    // untouched.
    if (path.isEmpty()) return;
    if (ctx_.showPicked) ctx_.showPicked(p, path);
    valueOf(p) = path;
}

// Header and scorl are required; left and right are copied only when picked. Each target takes the
// source's extension from crawlerAdExt, except the scorl, which is always scorl.jpg. The first
// failed copy stops the rest and leaves its message in error.
bool CrawlerAdEditor::copyAd(const QString& folder, QString* error)
{
    const QString base = folder + QLatin1Char('/');
    if (!copyCrawlerAdFile(CrawlHeaderPath, base + QStringLiteral("header.") + crawlerAdExt(CrawlHeaderPath), error))
        return false;
    if (!copyCrawlerAdFile(CrawlScorlPath, base + QStringLiteral("scorl.jpg"), error)) return false;
    if (!CrawlLeftPath.isEmpty() &&
        !copyCrawlerAdFile(CrawlLeftPath, base + QStringLiteral("left.") + crawlerAdExt(CrawlLeftPath), error))
        return false;
    if (!CrawlRightPath.isEmpty() &&
        !copyCrawlerAdFile(CrawlRightPath, base + QStringLiteral("right.") + crawlerAdExt(CrawlRightPath), error))
        return false;
    return true;
}

bool CrawlerAdEditor::save(const NewAd& ad)
{
    Dialogs& d = *ctx_.dialogs;
    // Each missing required file reports, opens its picker and returns false, so the operator has
    // to press Save again after picking.
    if (CrawlHeaderPath.isEmpty()) {
        d.msgBox(QStringLiteral("Please select a Ad's header"));
        pick(Pick::Header);
        return false;
    }
    if (CrawlScorlPath.isEmpty()) {
        d.msgBox(QStringLiteral("Please select a Ad's scorl"));
        pick(Pick::Scorl);
        return false;
    }
    // The name becomes a folder name: an empty one, "/", "." or ".." would point somewhere else.
    if (const QString problem = crawlerAdNameProblem(ad.name); !problem.isEmpty()) {
        d.msgBox(problem);
        if (ctx_.focusName) ctx_.focusName();
        return false;
    }
    // A true result is taken as the name being taken already; the code refuses to save into that
    // folder.
    if (CreateAdFolder(ad.name)) {
        d.msgBox(QStringLiteral("The Ad's name Already exists. Please enter a different name"));
        if (ctx_.focusName) ctx_.focusName();
        return false;
    }
    const QString folder = crawlerAdFolder(ad.name);
    if (!QFileInfo(folder).isDir()) {
        d.msgBox(QStringLiteral("The Ad could not be saved: its folder %1 cannot be made").arg(folder));
        return false;
    }

    // The files first, then the description: until adinfo.ini says Active the rotation passes the folder over, and
    // a copy that fails takes the whole new folder away again, so no half ad ever joins the rotation.
    QString error;
    bool ok = copyAd(folder, &error);
    if (ok) {
        OpenAdInfo(ad.name);
        IniFile& ini = IniAd();
        // Builds the stored file name, so an empty Left path stores just "left." and a picked one
        // stores "left." plus its extension.
        auto end = [](const char* prefix, const QString& path) {
            return QString::fromLatin1(prefix) + (path.isEmpty() ? QString() : crawlerAdExt(path));
        };
        const std::pair<QString, QString> info[] = {
            {QStringLiteral("CompanyName"), ad.company},
            {QStringLiteral("Address"), ad.address},
            {QStringLiteral("StartDate"), convert::dateText(ad.startDate)},
            {QStringLiteral("EndDate"), convert::dateText(ad.endDate)},
            {QStringLiteral("Header"), QStringLiteral("header.") + crawlerAdExt(CrawlHeaderPath)},
            {QStringLiteral("Left"), end("left.", CrawlLeftPath)},
            {QStringLiteral("Right"), end("right.", CrawlRightPath)},
        };
        // Speed is always saved as 30, whatever the speed slider shows.
        const std::pair<QString, QString> settings[] = {
            {QStringLiteral("Speed"), QStringLiteral("30")},
            {QStringLiteral("HeaderHeight"), QString::number(ad.headerHeight)},
            {QStringLiteral("SideWidth"), QString::number(ad.sideWidth)},
            {QStringLiteral("AdTop"), QString::number(ad.adTop)},
        };
        // Because ok is tested first, the first failed write skips every later one, including
        // Active.
        for (const auto& [k, v] : info) ok = ok && ini.WriteValue(kInfo, k, v);
        for (const auto& [k, v] : settings) ok = ok && ini.WriteValue(kSettings, k, v);
        ok = ok && ini.WriteValue(kInfo, QStringLiteral("Active"), convert::checkText(ad.active == 1));
        if (!ok) error = QStringLiteral("%1 cannot be written").arg(folder + QStringLiteral("/adinfo.ini"));
    }
    // Deleting the folder also removes files already copied by copyAd.
    if (!ok) {
        shared::DeleteFolder(folder);
        d.msgBox(QStringLiteral("The Ad could not be saved: %1. Nothing was added.").arg(error));
    }
    // The list is reloaded on failure too, so a folder that was removed drops out of it.
    rot_.loadList();
    return ok;
}

void CrawlerAdEditor::preview()
{
    if (CrawlHeaderPath.isEmpty()) {
        ctx_.dialogs->msgBox(QStringLiteral("Please select a Ad's header"));
        pick(Pick::Header);
    } else if (!CrawlScorlPath.isEmpty()) {
        if (ctx_.showPreview) ctx_.showPreview();
    } else {
        ctx_.dialogs->msgBox(QStringLiteral("Please select a Ad's scorl"));
        pick(Pick::Scorl);
    }
}

void CrawlerAdEditor::remove()
{
    // The name is read before the question is asked, so the folder deleted is the one selected at
    // the press.
    const QString name = rot_.name(rot_.selectedRow());
    if (name.isEmpty()) return;
    // The ad selected at the press is named and deleted, whatever the list does while the question is open.
    if (ctx_.dialogs->msgBox(shared::NamedQuestion(QStringLiteral("Are You Sure you wnat to Delete this AD?"), name),
                             MsgButtons::YesNo, MsgIcon::None, QStringLiteral("DELETE AD")) != MsgAnswer::Yes)
        return;
    shared::DeleteFolder(crawlerAdFolder(name));
    rot_.loadList();
}

void CrawlerAdEditor::playStop()
{
    // Both callbacks receive the new state before IsRunning changes to it.
    const bool run = !rot_.IsRunning;
    if (ctx_.stripTimer) ctx_.stripTimer(run);
    if (ctx_.playButton) ctx_.playButton(run);
    rot_.IsRunning = run;
}

void CrawlerAdEditor::setActive(int value)
{
    const QString name = rot_.name(rot_.selectedRow());
    if (name.isEmpty()) return;   // without a selected ad the box only holds the new ad's flag
    OpenAdInfo(name);
    // The flag is written as the number passed in, not in the form save produces with checkText.
    IniAd().WriteValue(kInfo, QStringLiteral("Active"), QString::number(value));
    rot_.loadList();
}

// The label and the global change even with no ad selected; only the adinfo.ini write needs a
// selection. Speed triggers no relayout, while Height, Side and AdTop each trigger their own set
// of relayouts.
void CrawlerAdEditor::slider(SliderKind kind, int position)
{
    const QString text = QString::number(position);
    switch (kind) {
    case SliderKind::Speed:
        if (ctx_.label) ctx_.label(kind, QStringLiteral("Scorl speed: ") + text);
        CrawlSpeed = text;
        break;
    case SliderKind::Height:
        if (ctx_.label) ctx_.label(kind, QStringLiteral("Header height: ") + text);
        CrawlHeaderHeight = text;
        if (ctx_.previewSetHeight) ctx_.previewSetHeight();
        if (ctx_.outputSetHeight) ctx_.outputSetHeight();
        break;
    case SliderKind::Side:
        if (ctx_.label) ctx_.label(kind, QStringLiteral("Side content width: ") + text);
        CrawlSideWidth = text;
        if (ctx_.previewSideWidth) ctx_.previewSideWidth();
        if (ctx_.previewSetHeight) ctx_.previewSetHeight();
        if (ctx_.outputSetHeight) ctx_.outputSetHeight();
        break;
    case SliderKind::AdTop:
        if (ctx_.label) ctx_.label(kind, QStringLiteral("Ad position: ") + text);
        CrawlAdTop = text;
        if (ctx_.outputSetHeight) ctx_.outputSetHeight();
        break;
    }
    const QString name = rot_.name(rot_.selectedRow());
    if (name.isEmpty()) return;
    OpenAdInfo(name);
    IniAd().WriteValue(kSettings, sliderKey(kind), text);
}

} // namespace station::crawler
