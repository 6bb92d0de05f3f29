// Size sliders of the overlay dialogs restored from hand-edited values: a number beyond the slider is held to its
// end, a text that is no number leaves the slider; each is named once, Settings.ini is left as it is. The side
// panel's stored width never makes it wider than the screen.
#include "core/convert/value_notes.h"
#include "core/output/frmPlayer.h"
#include "overlay_fixture.h"
#include "overlays/frmFlashAdSett.h"
#include "overlays/frmLeftSideAdSett.h"
#include "overlays/overlay_sett.h"
#include "platform/qt/controls_slider.h"
#include <QDir>
#include <QFile>

using namespace station;
using namespace station::testing;

namespace {

struct Dialog {
    const char* section;
    std::pair<Slider*, Slider*> (*load)();   // the height and width sliders, after the dialog's load
};

const Dialog kDialogs[] = {
    {"logo", [] { auto& d = Forms::get<frmLogoSett>(); return std::pair{d.sldHeight, d.SlidWidth}; }},
    {"Clock", [] { auto& d = Forms::get<frmClockSett>(); return std::pair{d.sldHeight, d.SlidWidth}; }},
    {"FlashAd", [] { auto& d = Forms::get<frmFlashAdSett>(); return std::pair{d.sldHeight, d.SlidWidth}; }},
};

class SliderValues : public OverlayTest {
protected:
    SliderValues()
    {
        for (const char* kind : {"Logo", "Clock", "Stiker", "FlashAd", "LeftSideAd"})
            QDir().mkpath(fp.path(QStringLiteral("Media/") + kind));
    }
    QByteArray settingsBytes()
    {
        QFile f(fp.path(QStringLiteral("Settings.ini")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(SliderValues, HandEditedSizesAreHeldToTheSliders)
{
    for (const Dialog& d : kDialogs) {
        SCOPED_TRACE(d.section);
        convert::forgetNotes();
        const QByteArray ini = QByteArray("[") + d.section + "]\nHeight=1e300\nWidth=abc\n";
        settings(ini);
        ::testing::internal::CaptureStderr();
        const auto [height, width] = d.load();
        const QString err = QString::fromStdString(::testing::internal::GetCapturedStderr());
        EXPECT_EQ(height->Value(), height->Max());
        EXPECT_EQ(width->Value(), width->Min());   // as the dialog was made
        const QString at = QStringLiteral("Settings.ini [%1] ").arg(QString::fromLatin1(d.section));
        EXPECT_EQ(err.count(at + QStringLiteral("Height is \"1e300\"")), 1) << err.toStdString();
        EXPECT_EQ(err.count(at + QStringLiteral("Width is \"abc\"")), 1) << err.toStdString();
        EXPECT_EQ(settingsBytes(), ini);
        Forms::unloadAll();
    }
}

TEST_F(SliderValues, SidePanelIsNeverWiderThanTheScreen)
{
    const QByteArray ini = "[LeftSideAd]\nShow=True\nWidth=1e300\n";
    settings(ini);
    ::testing::internal::CaptureStderr();
    Forms::get<frmLeftSideAdSett>();
    const QString err = QString::fromStdString(::testing::internal::GetCapturedStderr());
    EXPECT_EQ(Forms::get<frmPlayer>().PicSide->width(), 1920);
    EXPECT_EQ(err.count(QStringLiteral("Settings.ini [LeftSideAd] Width is \"1e300\"")), 1) << err.toStdString();
    EXPECT_EQ(settingsBytes(), ini);
}

} // namespace
