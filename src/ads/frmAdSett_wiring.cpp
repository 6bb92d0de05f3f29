// frmAdSett: load, the rotation's and the editor's ties to the windows, and the controls' handlers.
#include "frmAdSett.h"
#include "frmAdView.h"
#include "core/convert/convert.h"
#include "core/convert/value_notes.h"
#include "core/output/band_picture.h"
#include "core/output/crawler_values.h"
#include "core/output/frmPlayer.h"
#include "core/output/output_hooks.h"
#include "core/shared/form_extender.h"
#include "core/store/store.h"
#include "platform/file_start.h"
#include "platform/forms.h"
#include "platform/platform.h"
#include "platform/twips.h"
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

namespace station {

namespace {
const QString kAdSettings = QStringLiteral("AdSettings");

// Runs after LoadAda has set the crawler values, so the preview and the output window both receive
// the new ad's four paths.
void handOnToWindows()
{
    Forms::get<frmAdView>().ViewAd(CrawlHeaderPath, CrawlScorlPath, CrawlLeftPath, CrawlRightPath);
    Forms::get<frmPlayer>().ViewAd(CrawlHeaderPath, CrawlScorlPath, CrawlLeftPath, CrawlRightPath);
}

// No ad can be shown: the strip holds nothing and takes no height, so no empty band covers the programme; its
// picture stands past the left edge, so the next tick asks for an ad again.
void emptyStrip()
{
    frmPlayer& out = Forms::get<frmPlayer>();
    // Each part of the output window is checked for null before use, so an output window without a
    // strip does not fail here.
    if (out.Flash) out.Flash->setMovie(QString());
    for (MovieControl* end : {out.FlashLeft.get(), out.FlashRight.get()})
        if (end) end->view()->hide();
    if (out.Pic) {
        out.Pic->clear();
        out.Pic->resize(0, 0);
    }
    // SetHeight runs after the picture has shrunk to 0×0, so it works from the emptied strip.
    out.SetHeight();
    out.setPicLeft(-1);
}

void showPreview()
{
    frmAdView& v = Forms::get<frmAdView>();
    // raise brings the modeless preview in front when it was already shown behind other windows.
    v.show();
    v.raise();
}

void setMovie(MovieControl* m, const QString& path)
{
    // A null control is skipped, so callers can pass a movie that was never created.
    if (m) m->setMovie(path);
}
} // namespace

void frmAdSett::Form_Load()
{
    // The order matters: the controls must exist before the callbacks and wire() use them, the
    // rotation before the editor that holds a reference to it, and the list must be read before
    // LoadSett matches LastAd against its row count.
    buildDesign();

    crawler::RotationContext rc;
    rc.clock = &platform().clock();
    rc.handOn = handOnToWindows;
    rc.clearStrip = emptyStrip;
    // Read at each step, so ticking "Auto preview" applies to the next ad without being saved
    // first.
    rc.autoPreview = [this] { return chkView->isChecked(); };
    rc.showPreview = showPreview;
    rc.loaded = [this](const crawler::LoadedAd& ad) { showLoaded(ad); };
    rc.listChanged = [this] { fillList(); };
    // Keeps the list view's highlight on the rotation's selected row; 0 clears it.
    rc.selected = [this](int row) { ListAd->SetSelectedItem(row); };
    rotation_ = std::make_unique<crawler::CrawlerRotation>(std::move(rc));

    crawler::EditorContext ec;
    ec.dialogs = &platform().dialogs();
    ec.showPicked = [this](crawler::Pick p, const QString& path) {
        switch (p) {
        case crawler::Pick::Header: setMovie(FlashHeader.get(), path); break;
        case crawler::Pick::Scorl: picScorl->setPixmap(loadPixmap(path)); break;
        case crawler::Pick::Left: setMovie(FlashLeft.get(), path); break;
        case crawler::Pick::Right: setMovie(FlashRight.get(), path); break;
        }
    };
    ec.focusName = [this] { txtAdName->setFocus(); };
    ec.showPreview = [] {
        showPreview();
        Forms::get<frmAdView>().ViewAd(CrawlHeaderPath, CrawlScorlPath, CrawlLeftPath, CrawlRightPath);
    };
    ec.stripTimer = [](bool on) {
        if (auto& t = Forms::get<frmPlayer>().Timer1) t->setEnabled(on);
    };
    ec.playButton = [this](bool running) {
        btnPlay->setText(running ? QStringLiteral("Stop") : QStringLiteral("Play"));
        btnPlay->setIcon(running ? imgStop : imgPlay);
    };
    ec.label = [this](crawler::SliderKind k, const QString& text) {
        // Indexed by the SliderKind's value, so this array's order must follow the enum's order.
        QLabel* l[] = {lblSpeed, lblHeight, lblWidth, lblAdTop};
        l[int(k)]->setText(text);
    };
    ec.previewSideWidth = [] {
        frmAdView& v = Forms::get<frmAdView>();
        // The stored side width is converted from twips to pixels for both end movies; each movie
        // keeps its height.
        const double w = convert::leadingNumber(CrawlSideWidth);
        for (MovieControl* m : {v.FlashLeft.get(), v.FlashRight.get()})
            if (m) m->view()->resize(twipsToPixels(w, platform().monitors().twipsPerPixelX()), m->view()->height());
    };
    ec.previewSetHeight = [] { Forms::get<frmAdView>().SetHeight(); };
    ec.outputSetHeight = [] { Forms::get<frmPlayer>().SetHeight(); };
    // rotation_ is declared before editor_, so editor_ is destroyed first and never outlives the
    // rotation it refers to.
    editor_ = std::make_unique<crawler::CrawlerAdEditor>(*rotation_, std::move(ec));

    wire();

    rotation_->loadList();
    win = std::make_unique<FormExtender>(this, QStringLiteral("frmAdSett"));
    win->SetRecordFile(platform().path(QStringLiteral("Window.ini")));
    // LoadSett reads Settings.ini through IniSett, so the settings must be opened first.
    OpenSettings();
    LoadSett();
    // Whatever row LoadSett started on, the strip's next step counts on from row 1: it tries row 2
    // first, or row 1 again when there is only one row.
    rotation_->CurAd = 1;
    rotation_->IsRunning = true;

    // The output window's strip asks here for its next ad.
    outputhooks::hooks().crawlerNextAd = [] {
        if (Forms::isLoaded<frmAdSett>()) Forms::get<frmAdSett>().NextAd();
    };
}

void frmAdSett::wire()
{
    using crawler::Pick;
    using crawler::SliderKind;
    connect(btnHeader, &QPushButton::clicked, this, [this] { editor_->pick(Pick::Header); });
    connect(btnLoadScorl, &QPushButton::clicked, this, [this] { editor_->pick(Pick::Scorl); });
    connect(btnLoadLeft, &QPushButton::clicked, this, [this] { editor_->pick(Pick::Left); });
    connect(btnLoadRight, &QPushButton::clicked, this, [this] { editor_->pick(Pick::Right); });
    connect(LoadAd, &QPushButton::clicked, this, [this] { editor_->save(newAd()); });
    connect(btnView, &QPushButton::clicked, this, [this] { editor_->preview(); });
    connect(cmdRemove, &QPushButton::clicked, this, [this] { editor_->remove(); });
    connect(btnPlay, &QPushButton::clicked, this, [this] { editor_->playStop(); });
    connect(chkAdActive, &QCheckBox::clicked, this, [this] { chkAdActive_Click(); });
    connect(chkView, &QCheckBox::clicked, this, [this] { chkView_Click(); });
    connect(chkShowAd, &QCheckBox::clicked, this, [this] { chkShowAd_Click(); });
    ListAd->ItemClick = [this](int row) {
        // Moves the selection to the clicked row first, because ListAd_Click acts on the selected
        // row.
        rotation_->select(row);
        rotation_->ListAd_Click();
    };
    // Speed and header height follow every change of position; side width and position a click on the slider.
    auto onSlider = [this](Slider* s, SliderKind k) {
        // Each slider gets its own closure, which passes its kind and current value to the editor
        // unless an ad is being loaded.
        return [this, s, k] {
            if (!loading_) editor_->slider(k, s->Value());
        };
    };
    SldSpeed->Change = onSlider(SldSpeed, SliderKind::Speed);
    sldHeight->Change = onSlider(sldHeight, SliderKind::Height);
    sldSide->Click = onSlider(sldSide, SliderKind::Side);
    SldAdTop->Click = onSlider(SldAdTop, SliderKind::AdTop);
}

void frmAdSett::LoadSett()
{
    auto box = [](const char* key) {
        // A box is ticked only when the stored value's leading number is 1; a missing key leaves
        // it unticked.
        return convert::leadingNumber(IniSett().ReadValue(kAdSettings, QString::fromLatin1(key))) == 1;
    };
    chkView->setChecked(box("AutoView"));
    chkShowAd->setChecked(box("ShowAd"));
    rotation_->LoadSett();
}

// The editor receives 1 or 0, the same numbers adinfo.ini's Active key holds.
void frmAdSett::chkAdActive_Click() { editor_->setActive(chkAdActive->isChecked() ? 1 : 0); }

void frmAdSett::chkView_Click()
{
    OpenSettings();
    // Each click is written at once, so the choice survives a restart even when no ad is saved.
    IniSett().WriteValue(kAdSettings, QStringLiteral("AutoView"), convert::checkText(chkView->isChecked()));
}

void frmAdSett::chkShowAd_Click()
{
    OpenSettings();
    IniSett().WriteValue(kAdSettings, QStringLiteral("ShowAd"), convert::checkText(chkShowAd->isChecked()));
}

// A loaded ad fills the previews, the "Active" box, the sliders and their labels. Setting them runs none of their
// handlers, so loading an ad never writes it back.
void frmAdSett::showLoaded(const crawler::LoadedAd& ad)
{
    // setChecked does not emit clicked, but SetValue can fire the sliders' Change handlers;
    // loading_ stops those handlers from calling the editor.
    loading_ = true;
    setMovie(FlashHeader.get(), ad.headerMovie);
    picScorl->setPixmap(bandPicture(ad.scorlPicture));
    setMovie(FlashLeft.get(), ad.leftMovie);
    setMovie(FlashRight.get(), ad.rightMovie);
    chkAdActive->setChecked(ad.active == 1);
    const std::pair<Slider*, QString> sliders[] = {
        {SldSpeed, ad.speed}, {sldHeight, ad.headerHeight}, {sldSide, ad.sideWidth}, {SldAdTop, ad.adTop}};
    for (const auto& [s, text] : sliders)
        if (const auto v = convert::wholeNumber(text)) s->SetValue(convert::saturatedInt(*v));
    lblSpeed->setText(QStringLiteral("Speed: ") + ad.speed);
    lblHeight->setText(QStringLiteral("Height: ") + ad.headerHeight);
    lblWidth->setText(QStringLiteral("Side content width: ") + ad.sideWidth);
    lblAdTop->setText(QStringLiteral("Ad position: ") + ad.adTop);
    loading_ = false;
}

void frmAdSett::fillList()
{
    // Fills the same columns in the same order as LoadAdList, but from the rows the rotation has
    // already read, not from the disk.
    ListAd->Clear();
    for (const CrawlerAdRow& r : rotation_->rows())
        ListAd->Add(r.name, {r.company, r.address, r.startDate, r.endDate, r.status});
}

crawler::NewAd frmAdSett::newAd() const
{
    // Collects the typed fields, the dates, the Active box and three slider positions for the
    // editor's save.
    crawler::NewAd ad;
    ad.name = txtAdName->text();
    ad.company = txtCompany->text();
    ad.address = txtAddress->text();
    ad.startDate = dpStartDate->Value();
    ad.endDate = dpEndDate->Value();
    ad.active = chkAdActive->isChecked() ? 1 : 0;
    ad.headerHeight = sldHeight->Value();
    ad.sideWidth = sldSide->Value();
    ad.adTop = SldAdTop->Value();
    return ad;
}

} // namespace station
