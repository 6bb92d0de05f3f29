#pragma once
// The crawler rotation without its window: the list of ads, the row the rotation stands on, and the step the output
// window's strip asks for each time its scrolling picture has left the strip. frmAdSett owns one and mirrors its
// list and selection; tests drive one over stand-ins.
//
// A step goes on from the row it stood on, passes over inactive ads and ads that cannot be shown properly (each row
// is tried at most once per step) and hands the first active one to the strip and the preview. When no ad can be
// shown the strip is emptied, so no bare band covers the programme, and a later step looks again, at most once a
// second. The row shown is recorded in Settings.ini ([AdSettings] LastAd) at most once a second, however short the
// ads' passes are.
#include "crawler_ad_folders.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include <QList>
#include <functional>
#include <memory>

namespace station::crawler {

// What one ad puts into the dialog when it is loaded: the previews, the "Active" box, the sliders and labels.
struct LoadedAd {
    QString headerMovie, scorlPicture, leftMovie, rightMovie;   // folder & the names adinfo.ini records
    int active = 0;
    QString speed, headerHeight, sideWidth, adTop;               // [Settings] as stored
};

struct RotationContext {
    Clock* clock = nullptr;
    std::function<void()> handOn;                  // the crawler values' four paths to the preview and the strip
    std::function<void()> clearStrip;              // no ad can be shown: the strip shows nothing and takes no room
    std::function<bool()> autoPreview;             // "Auto preview" is ticked
    std::function<void()> showPreview;             // the preview window shown modeless
    std::function<void(const LoadedAd&)> loaded;   // an active ad was loaded: the dialog shows it
    std::function<void()> listChanged;             // rows were read again
    std::function<void(int row)> selected;         // the selection moved to a row (0: none)
};

class CrawlerRotation {
public:
    explicit CrawlerRotation(RotationContext ctx);
    ~CrawlerRotation();   // writes a LastAd still waiting for its second

    // The rows, in listing order; a row's 1-based number is its place in the rotation.
    const QList<CrawlerAdRow>& rows() const { return rows_; }
    int count() const { return int(rows_.size()); }
    QString name(int row) const;                   // "" for no such row
    // The selected row (0 for none) and the operator's selection of one (which runs nothing by itself).
    int selectedRow() const { return selected_; }
    void select(int row);

    int CurAd = 0;           // the row the rotation stands on
    bool IsRunning = false;  // the strip's step timer runs, as far as Play/Stop knows

    // Reads the "Ads" folder again. The selection stays on the ad it was on (none when that ad is gone); the
    // rotation's row number is not touched.
    void loadList();
    // One rotation step: the next active row after CurAd is loaded, handed on and recorded in LastAd.
    void NextAd();
    // The selected row clicked: an active ad is shown at once and recorded, without moving CurAd; an inactive one
    // runs a rotation step instead.
    void ListAd_Click();
    // The start: the ad of [AdSettings] LastAd, or the first active ad when LastAd names no row.
    void LoadSett();
    // Loads the named ad into the crawler values; false (and the four paths and two lengths emptied) when the ad is
    // inactive, has no adinfo.ini, or cannot be shown properly: its header names no file of its folder, its speed is
    // no positive number, or its picture cannot be read. Each such ad is named once on standard error. A step
    // passes over it like an inactive ad.
    bool LoadAda(const QString& name);

private:
    bool hasRow(int row) const;
    void showSelected();
    static bool showablePicture(const QString& path);
    Clock& clock() const;
    // LastAd is written at most once a second: a row shown sooner is written when that second is over.
    void recordLastAd(int row);
    void writeLastAd();
    RotationContext ctx_;
    QList<CrawlerAdRow> rows_;
    int selected_ = 0;
    qint64 emptyAt_ = -1;    // when a step last found nothing to show (micros), -1 when it found an ad
    qint64 lastAdWrittenAt_ = -1;   // when LastAd was last written (micros), -1 before the first write
    int pendingLastAd_ = -1;         // the row waiting to be written, -1 for none
    std::unique_ptr<Timer> lastAdTimer_;
};

} // namespace station::crawler
