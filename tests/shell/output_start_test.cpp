// The station started with its output on the secondary display (TV): the output stays on the TV after the
// re-layout that follows its load, and comes back there, full-screen, at the next start.
#include "core/output/frmPlayer.h"
#include "station_fixture.h"

using namespace station;
using namespace station::testing;

namespace {

class OutputStart : public StationTest {
protected:
    OutputStart() { fake.fakeMonitors.addMonitor(kTv, kTv); }
    static constexpr QRect kTv{1920, 0, 1280, 720};
};

TEST_F(OutputStart, TheTvOutputStaysOnTheTv)
{
    for (const char* shown : {"True", "False"}) {
        load(kPlain + "[Output]\nMonitor2=True\nShow=" + shown + "\n");
        frmPlayer& out = Forms::get<frmPlayer>();
        EXPECT_TRUE(kTv.contains(out.geometry().center())) << shown;
        fake.fakeClock.advanceMs(5000);   // past the output's re-layout
        EXPECT_EQ(out.pos(), kTv.topLeft()) << shown;
        Forms::unloadAll();
    }
}

TEST_F(OutputStart, TheNextStartOpensTheOutputMaximisedOnTheTv)
{
    load(kPlain + "[Output]\nMonitor2=True\nShow=True\n");
    fake.fakeClock.advanceMs(5000);
    Forms::unloadAll();

    load(kPlain + "[Output]\nMonitor2=True\nShow=True\n");
    frmPlayer& out = Forms::get<frmPlayer>();
    EXPECT_TRUE(out.isVisible());
    EXPECT_TRUE(out.isMaximised());
    EXPECT_EQ(out.geometry(), kTv);
    fake.fakeClock.advanceMs(5000);
    EXPECT_EQ(out.geometry(), kTv);
}

} // namespace
