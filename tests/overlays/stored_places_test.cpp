// Hand-edited left edges of the overlay windows and the news ticker: held so that the window stays on the screen,
// named once on standard error, the stored text left as it is.
#include "core/convert/value_notes.h"
#include "overlay_fixture.h"
#include "overlays/frmBreakingNews.h"
#include "overlays/overlay_window.h"
#include <QFile>

using namespace station;
using namespace station::testing;

namespace {

class StoredPlaces : public OverlayTest {
protected:
    QByteArray settingsBytes()
    {
        QFile f(fp.path(QStringLiteral("Settings.ini")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

struct Window {
    const char* section;
    QWidget& (*load)();
};

const Window kWindows[] = {
    {"Stiker", [] () -> QWidget& { return Forms::get<frmStikerShow>(); }},
    {"Logo", [] () -> QWidget& { return Forms::get<FrmLogoShow>(); }},
    {"BreakingNews", [] () -> QWidget& { return Forms::get<frmBreakingNews>(); }},
};

TEST_F(StoredPlaces, LeftEdgesAreHeldToTheScreen)
{
    fp.fakeMonitors.addMonitor(QRect(1920, 0, 1280, 720));   // the screen reaches from 0 to 3200 px
    constexpr int kHeld = -1;
    struct {
        const char* stored;
        int x;        // the window's left edge in pixels, kHeld: its middle stands on the screen's edge
        int centre;
        bool named;
    } cases[] = {
        {"1e300", kHeld, 3200, true}, {"99999999", kHeld, 3200, true}, {"-1e300", kHeld, 0, true},
        {"-99999999", kHeld, 0, true},
        {"30000", 2000, 0, false},   // on the second monitor
        {"nan", 0, 0, true},         // no number: 0, as always
    };
    for (const Window& win : kWindows) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(win.section) + " Left=" + c.stored);
            convert::forgetNotes();
            const QByteArray ini = QByteArray("[") + win.section + "]\nLeft=" + c.stored + "\n";
            settings(ini);
            ::testing::internal::CaptureStderr();
            QWidget& w = win.load();
            fp.fakeClock.advanceMs(5000);
            const QString err = QString::fromStdString(::testing::internal::GetCapturedStderr());
            if (c.x == kHeld) {
                EXPECT_NEAR(w.x() + w.width() / 2, c.centre, 1);
            } else {
                EXPECT_EQ(w.x(), c.x);
            }
            const QString line = QStringLiteral("Settings.ini [%1] Left is \"%2\"")
                                     .arg(QString::fromLatin1(win.section), QString::fromLatin1(c.stored));
            EXPECT_EQ(err.count(line), c.named ? 1 : 0) << err.toStdString();
            EXPECT_EQ(settingsBytes(), ini);
            Forms::unloadAll();
        }
    }
}

} // namespace
