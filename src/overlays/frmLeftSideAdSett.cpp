#include "frmLeftSideAdSett.h"
#include "core/convert/convert.h"
#include "core/convert/value_notes.h"
#include "core/output/frmPlayer.h"
#include "core/output/twips_geometry.h"
#include "core/shared/screen.h"
#include "core/store/store.h"
#include "left_side_ad_rotation.h"
#include "listcontrol/mc_listbox.h"
#include "platform/forms.h"
#include "platform/platform.h"
#include "platform/qt/controls_slider.h"
#include <QLabel>
#include <algorithm>

namespace station {

namespace {

const MovieAdDialogKind kLeftSideAdDialog{"frmLeftSideAdSett", "Left side Ad settings", "LeftSideAd", "Left side Ad",
                                          "LeftSideAd file|*.swf;", false};

bool switchedOn()
{
    return IniSett().ReadValue(QStringLiteral("LeftSideAd"), QStringLiteral("Show"), QString()) ==
           QLatin1String("True");
}

// The side panel's width, and the panel laid out anew while it is on air. A panel that is switched off keeps out
// of sight: laying it out would show it.
void sizePanel(frmPlayer& out, double width)
{
    tw::setWidth(out.PicSide, width);
    if (!out.PicSide->isHidden()) out.SideAd();
}

} // namespace

frmLeftSideAdSett::frmLeftSideAdSett() : MovieAdDialog(kLeftSideAdDialog)
{
    FlashPreview = platform().createMovie(previewBox);
    FlashPreview->setTrust(MovieControl::Trust::Advertiser);
    FlashPreview->setWindowMode(MovieControl::WindowMode::Transparent);
    FlashPreview->setScaleMode(MovieControl::ScaleMode::ShowAll);
    FlashPreview->setLoop(true);
    FlashPreview->play();
    if (QWidget* v = FlashPreview->view()) v->setGeometry(previewBox->rect());

    auto rotation = std::make_unique<LeftSideAdRotation>(LeftSideAdRotation::Context{
        platform().clock(),
        [this]() -> MovieControl* { return FlashPreview.get(); },
        // Only an output window that is there gets the ad: handing over a movie is no reason to load it.
        []() -> MovieControl* {
            return Forms::isLoaded<frmPlayer>() ? Forms::get<frmPlayer>().FlashSideAd.get() : nullptr;
        },
        switchedOn,
        [this](const QString& caption) { lblFlashFrm->setText(caption); },
        [this] { return isVisible(); },
        [](const QString& path) {
            if (Forms::isLoaded<frmPlayer>()) Forms::get<frmPlayer>().showSideAd(path);
        }});
    sideRotation_ = rotation.get();
    setRotation(std::move(rotation));
    SlidWidth->Change = [this] { SlidWidth_Change(); };
}

frmLeftSideAdSett::~frmLeftSideAdSett() = default;

// The preview gets the ad on air once the dialog is still on the screen after the events of the moment: the
// start-up shows the dialog and hides it at once, which is no reason to start a movie page.
void frmLeftSideAdSett::showEvent(QShowEvent* e)
{
    MovieAdDialog::showEvent(e);
    QMetaObject::invokeMethod(this, [this] { sideRotation_->showInPreview(); }, Qt::QueuedConnection);
}

void frmLeftSideAdSett::hideEvent(QHideEvent* e)
{
    MovieAdDialog::hideEvent(e);
    sideRotation_->showInPreview();
}

void frmLeftSideAdSett::Form_Load()
{
    OpenSettings();
    FolderList->setPath(library());
    const bool on = switchedOn();
    rotation().setRunning(on);
    LoadSett();
}

// Puts the stored width, box and category into the dialog. With the side ad off at load they are restored all the
// same (so that switching it on later shows the stored category at the stored width), but the output window is
// neither loaded nor laid out for it.
void frmLeftSideAdSett::LoadSett()
{
    loading_ = true;
    // A hand-edited width is held to the screen: the panel never covers more than the whole output.
    const QString width = IniSett().ReadValue(section(), QStringLiteral("Width"), QString());
    const convert::StoredValue stored{QStringLiteral("Settings.ini"), section(), QStringLiteral("Width"), width};
    const auto w = convert::heldWholeNumber(stored, 0, std::max(0.0, shared::ScreenWidth()));
    if (w) SlidWidth->SetValue(convert::saturatedInt(*w));
    if (switchedOn()) {
        frmPlayer& out = Forms::get<frmPlayer>();
        if (w) tw::setWidth(out.PicSide, *w);
        out.SideAd();
    } else if (Forms::isLoaded<frmPlayer>()) {
        if (w) tw::setWidth(Forms::get<frmPlayer>().PicSide, *w);
    }
    restoreShowLogo();
    restoreCategory();
    loading_ = false;
}

// Without its category the side panel would stand on air as an empty column for the whole run.
void frmLeftSideAdSett::offAir()
{
    if (Forms::isLoaded<frmPlayer>()) Forms::get<frmPlayer>().PicSide->hide();
}

void frmLeftSideAdSett::backOnAir()
{
    if (switchedOn()) Forms::get<frmPlayer>().SideAd();
}

void frmLeftSideAdSett::SlidWidth_Change()
{
    if (loading_) return;
    SlidWidth->SetMax(int(convert::roundHalfEven(shared::ScreenWidth())));
    SlidWidth->SetMin(1000);
    IniSett().WriteValue(section(), QStringLiteral("Width"), QString::number(SlidWidth->Value()));
    sizePanel(Forms::get<frmPlayer>(), SlidWidth->Value());
}

} // namespace station
