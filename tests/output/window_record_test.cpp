// The output window's place survives a restart in Window.ini beside the program: it opens maximised on the monitor
// it was left on. Only the load reads the record; the window keeps its design size whenever it is not maximised.
#include "core/shared/form_extender.h"
#include "core/store/ini_file.h"
#include "output_fixture.h"

namespace station::testing {
namespace {

class WindowRecord : public OutputTest {
protected:
    WindowRecord()
    {
        // Monitor 2 right of the first: 1280 x 1024 with a 100-pixel panel at its left edge.
        pf.fakeMonitors.addMonitor(QRect(1920, 0, 1280, 1024), QRect(2020, 0, 1180, 1024));
    }
    QString recorded(const char* key)
    {
        IniFile ini;
        ini.setFilePath(pf.path(QStringLiteral("Window.ini")));
        return ini.ReadValue(QStringLiteral("frmPlayer"), QString::fromLatin1(key));
    }
    void record(int left, int top, int width, int height)
    {
        pf.writeFile(QStringLiteral("Window.ini"),
                     QStringLiteral("[frmPlayer]\nLeft=%1\nTop=%2\nWidth=%3\nHeight=%4\n")
                         .arg(left).arg(top).arg(width).arg(height).toLatin1());
    }
    QRect second() const { return pf.fakeMonitors.monitors[1].monitor; }
};

TEST_F(WindowRecord, TheLoadNamesWindowIniAndThePlaceIsRecorded)
{
    auto& w = window();
    EXPECT_EQ(w.win->RecordFile(), pf.path(QStringLiteral("Window.ini")));
    EXPECT_TRUE(w.win->RecordPosition());
    w.show();
    w.MoveTo(2);
    pf.fakeClock.advanceMs(3000);   // past the re-layout and the record's settling
    EXPECT_EQ(w.pos(), QPoint(1920, 0));
    EXPECT_EQ(recorded("Left"), QStringLiteral("28800"));   // 1920 pixels of 15 twips
    EXPECT_EQ(recorded("Top"), QStringLiteral("0"));
}

TEST_F(WindowRecord, ARestartOpensMaximisedOnTheRecordedMonitor)
{
    {
        auto& w = window();
        w.show();
        w.MoveTo(2);
        pf.fakeClock.advanceMs(3000);
    }
    Forms::unload<frmPlayer>();
    auto& w = window();
    EXPECT_TRUE(w.isMaximised());
    EXPECT_EQ(w.geometry(), second());
    EXPECT_EQ(w.PicMedia->size(), second().size());
    // The station places its output on the second monitor again: it is there already, so it stays maximised.
    w.MoveTo(2);
    EXPECT_TRUE(w.isMaximised());
    EXPECT_EQ(w.geometry(), second());
    pf.fakeClock.advanceMs(3000);
    EXPECT_EQ(w.geometry(), second());
}

TEST_F(WindowRecord, RecordedPlaces)
{
    struct {
        const char* what;
        int left, top, width, height;   // twips
        QRect opens;                    // maximised on
    } cases[] = {
        {"on the second monitor", 28800 + 1500, 300, 15450, 11520, {1920, 0, 1280, 1024}},
        {"on the first monitor", 1500, 300, 15450, 11520, {0, 0, 1920, 1080}},
        {"on no monitor", 200000, 200000, 15450, 11520, {0, 0, 1920, 1080}},
        {"a masked strip on the second", 28800, 14000, 15450, 900, {1920, 0, 1280, 1024}},
    };
    for (const auto& c : cases) {
        record(c.left, c.top, c.width, c.height);
        auto& w = window();
        EXPECT_TRUE(w.isMaximised()) << c.what;
        EXPECT_EQ(w.geometry(), c.opens) << c.what;
        // Put back to its normal state, the window has its design size whatever size was recorded.
        w.setMaximised(false);
        EXPECT_EQ(w.size(), QSize(1030, 768)) << c.what;
        Forms::unload<frmPlayer>();
    }
}

// The output placed on the second monitor while hidden records nothing; the re-layout names the record file again
// and must not take the window back to the first monitor recorded before.
TEST_F(WindowRecord, TheReLayoutDoesNotReadTheRecordAgain)
{
    record(1500, 300, 15450, 11520);
    auto& w = window();
    ASSERT_EQ(w.geometry(), QRect(0, 0, 1920, 1080));
    w.MoveTo(2);
    pf.fakeClock.advanceMs(3000);
    EXPECT_EQ(w.pos(), QPoint(1920, 0));
    EXPECT_EQ(recorded("Left"), QStringLiteral("1500"));
}

} // namespace
} // namespace station::testing
