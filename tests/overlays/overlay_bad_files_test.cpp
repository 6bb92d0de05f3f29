// An overlay whose stored movie is no file it can show starts all the same: nothing waits for the operator, the
// file is told once in a notice and named on standard error.
#include "overlay_fixture.h"
#include "overlays/overlay_window.h"
#include "support/special_files.h"

using namespace station;
using namespace station::testing;

namespace {

// Overlay ties a settings section name to a way of loading and unloading one overlay window class,
// so the same checks run over each class in turn.
struct Overlay {
    const char* section;
    std::function<OverlayWindow&()> load;
    std::function<void()> unload;
};

template <class W>
Overlay overlay(const char* section)
{
    // load returns the form W from Forms::get, and unload hands W to Forms::unload, so a later
    // load goes through Forms::get again.
    return {section, []() -> OverlayWindow& { return Forms::get<W>(); }, [] { Forms::unload<W>(); }};
}

TEST(OverlayBadFiles, EachPathKeyStartsWithoutABoxAndTellsTheFileOnce)
{
    const Overlay overlays[] = {overlay<FrmLogoShow>("logo"), overlay<frmClockShow>("Clock"),
                                overlay<frmStikerShow>("Stiker")};
    for (const Overlay& o : overlays) {
        FakePlatform fp;
        // One FakePlatform serves every bad file of one overlay, so the notices are cleared below
        // before each file, and the count of one covers only the two loads that follow.
        for (const BadFile& bad : makeBadFiles(fp.path(QStringLiteral("Media")), QStringLiteral(".swf"))) {
            const std::string what = std::string(o.section) + " Path, " + bad.kind;
            fp.writeFile(QStringLiteral("Settings.ini"), QStringLiteral("[%1]\nPath=%2\n")
                                                             .arg(QLatin1String(o.section), bad.path).toUtf8());
            fp.fakeDialogs.noticed.clear();
            ::testing::internal::CaptureStderr();
            {
                // FifoRescue is given the bad path for the loads in this block, and rescued()
                // being true is reported as loading having blocked on the file.
                FifoRescue rescue(bad.path);
                o.load();   // the start
                o.unload();
                // The second load follows an unload; the check that exactly one notice was given
                // proves it adds no second one.
                o.load();   // and a later one: told no more
                EXPECT_FALSE(rescue.rescued()) << what << ": loading blocked";
            }
            const std::string err = ::testing::internal::GetCapturedStderr();
            EXPECT_TRUE(fp.fakeDialogs.asked.empty()) << what << ": a box waits for an answer";
            ASSERT_EQ(fp.fakeDialogs.noticed.size(), 1u) << what;
            EXPECT_EQ(fp.fakeDialogs.noticed[0].subject, bad.path) << what;
            // Only the kind named "empty" expects the mapping text; every other kind expects the
            // file-open text.
            EXPECT_EQ(fp.fakeDialogs.noticed[0].text, bad.kind == std::string("empty")
                                                          ? "Could not create mapping object."
                                                          : "File could not be opened.")
                << what;
            EXPECT_NE(err.find(bad.path.toStdString()), std::string::npos) << what << ": " << err;
            // Even after the notice, the window keeps the stored bad path as its movie rather than
            // an empty one.
            EXPECT_EQ(o.load().Flash->movie(), bad.path) << what;
            o.unload();
        }
    }
}

} // namespace
