#include "frmFlashAdSett.h"
#include "media_library.h"
#include "core/convert/convert.h"
#include "core/shared/screen.h"
#include "core/store/store.h"
#include "listcontrol/mc_listbox.h"
#include "mdlFlash.h"
#include "overlay_window.h"
#include "platform/forms.h"
#include "platform/platform.h"
#include "platform/qt/controls_slider.h"
#include <QCheckBox>
#include <QLabel>
#include <limits>
#include <utility>

namespace station {

namespace {

const MovieAdDialogKind kFlashAdDialog{"frmFlashAdSett", "Flash Ad settings", "FlashAd", "Flash Ad",
                                       "FlashAd file|*.swf;", true};

// The overlay the rotation plays in. Referring to it loads it (hidden) when it is not loaded: a window loaded
// afresh has no movie, which the rotation takes for an ad at its end.
frmFlashAdShow& adWindow() { return Forms::get<frmFlashAdShow>(); }

} // namespace

frmFlashAdSett::frmFlashAdSett() : MovieAdDialog(kFlashAdDialog)
{
    setRotation(std::make_unique<AdRotation>(AdRotation::Context{
        platform().clock(),
        []() -> MovieControl* { return adWindow().Flash.get(); },
        [this](const QString& path) {
            frmFlashAdShow& w = adWindow();
            if (w.Flash) mdlFlash::LoadFlashMovie(*w.Flash, path, &w);
            if (std::exchange(noAd_, false)) backOnAir();
        },
        [this](const QString& caption) { lblFlashFrm->setText(caption); },
        {},
        [this] {
            // Only a window that is there has a movie to take off. The movie's last picture may stay on its page
            // (and a compositing manager may go on showing it): the window leaves the screen until the next ad.
            if (!Forms::isLoaded<frmFlashAdShow>()) return;
            frmFlashAdShow& w = adWindow();
            if (w.Flash) w.Flash->setMovie(QString());
            noAd_ = true;
            offAir();
        }}));
    sldHeight->Change = [this] { sldHeight_Change(); };
    SlidWidth->Change = [this] { SlidWidth_Change(); };
    connect(chkTransparent, &QCheckBox::clicked, this, [this] { chkTransparent_Click(); });
}

void frmFlashAdSett::Form_Load()
{
    OpenSettings();
    LoadSett();
    FolderList->setPath(library());
    rotation().setRunning(IniSett().ReadValue(section(), QStringLiteral("Show"), QString()) == QLatin1String("True"));
}

// Setting the sliders here does not run their Change: that would load the overlay only because its dialog was
// opened, and write back the values just read.
void frmFlashAdSett::LoadSett()
{
    loading_ = true;
    medialib::restoreSlider(*sldHeight, section(), QStringLiteral("Height"));
    medialib::restoreSlider(*SlidWidth, section(), QStringLiteral("Width"));
    restoreShowLogo();
    restoreCategory();
    loading_ = false;
}

// Without its category the overlay would stand on air as an empty box for the whole run.
void frmFlashAdSett::offAir()
{
    if (Forms::isLoaded<frmFlashAdShow>()) adWindow().hide();
}

void frmFlashAdSett::backOnAir()
{
    if (IniSett().ReadValue(section(), QStringLiteral("Show"), QString()) == QLatin1String("True")) adWindow().show();
}

void frmFlashAdSett::chkTransparent_Click() { mdlFlash::MakeTransparent(&adWindow(), chkTransparent->isChecked()); }

void frmFlashAdSett::sldHeight_Change() { sliderChanged(true); }
void frmFlashAdSett::SlidWidth_Change() { sliderChanged(false); }

void frmFlashAdSett::sliderChanged(bool height)
{
    if (loading_) return;
    Slider* s = height ? sldHeight : SlidWidth;
    s->SetMax(int(convert::roundHalfEven(height ? shared::ScreenHeight() : shared::ScreenWidth())));
    s->SetMin(1000);
    IniSett().WriteValue(section(), height ? QStringLiteral("Height") : QStringLiteral("Width"),
                         QString::number(s->Value()));
    // The window takes 16-bit sizes: beyond them it keeps its size (the key is written all the same).
    const int h = sldHeight->Value(), w = SlidWidth->Value();
    constexpr int kMax = std::numeric_limits<qint16>::max(), kMin = std::numeric_limits<qint16>::min();
    if (h > kMax || w > kMax || h < kMin || w < kMin) return;
    qint16 hh = qint16(h), ww = qint16(w);
    adWindow().SetSize(hh, ww);
}

} // namespace station
