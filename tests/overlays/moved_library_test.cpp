// A stored library file whose path no longer holds (the station's folder moved, or the path was written on
// Windows) is shown from this station's own library by its category and file name.
#include "overlay_fixture.h"
#include "overlays/media_library.h"
#include "overlays/overlay_window.h"

using namespace station;
using namespace station::testing;

namespace {

class MovedLibrary : public OverlayTest {};

TEST_F(MovedLibrary, AStoredLibraryPathIsLookedUpByCategoryAndFileName)
{
    const QString news = movie("Media/Logo/News/logo.swf");
    const QString live = fp.writeFile("Media/Stiker/Live/live.jpg", "jpeg");
    const QString loose = movie("Media/Clock/plain.swf");
    struct {
        const char* stored;
        QString found;   // "" when the library has nothing by that name
    } cases[] = {
        {"/old/station/Media/Logo/News/logo.swf", news},
        {"C:\\Merivon\\Media\\Logo\\News\\logo.swf", news},             // written on Windows
        {"D:/Merivon\\Media/Logo\\News/logo.swf", news},                 // both separators
        {"/old/station/media/LOGO/News/logo.swf", news},                 // the fixed folders in another case
        {"/old/station/Media/Stiker/Live/live.jpg", live},
        {"/old/station/Media/Clock/plain.swf", loose},                   // a file directly in the kind folder
        {"/old/station/Media/Logo/news/logo.swf", {}},                   // the category is named as it is written
        {"/old/station/Media/Logo/News/LOGO.swf", {}},
        {"/old/station/Media/Logo/Sport/logo.swf", {}},                  // a category this library lacks
        {"/old/station/Media/Logo/News/gone.swf", {}},
        {"/old/station/Media/Clock/News/logo.swf", {}},                  // another library's category
        {"/old/station/Pictures/News/logo.swf", {}},                     // no library path
        {"/old/station/Media/Logo/../Logo/News/logo.swf", {}},
        {"logo.swf", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        const QString stored = QString::fromLatin1(c.stored);
        EXPECT_EQ(medialib::libraryFile(stored), c.found) << c.stored;
        EXPECT_EQ(medialib::stationLibraryPath(stored), c.found.isEmpty() ? stored : c.found) << c.stored;
    }
    // A stored file that is there is shown as it is, wherever it lies.
    const QString elsewhere = movie("Elsewhere/Media/Logo/News/logo.swf");
    EXPECT_EQ(medialib::stationLibraryPath(elsewhere), elsewhere);
}

// The logo, clock and sticker of a moved station come back with it; nothing is told of the old paths.
TEST_F(MovedLibrary, TheOverlaysOfAMovedStationShowTheirFilesFromItsLibrary)
{
    const QString logo = movie("Media/Logo/News/logo.swf");
    const QString clock = movie("Media/Clock/Digital/clock.swf");
    const QString sticker = movie("Media/Stiker/Live/live.swf");
    settings("[Logo]\nPath=/old/station/Media/Logo/News/logo.swf\n"
             "[Clock]\nPath=C:\\Merivon\\Media\\Clock\\Digital\\clock.swf\n"
             "[Stiker]\nPath=/old/station/Media/Stiker/Live/live.swf\n");
    EXPECT_EQ(Forms::get<FrmLogoShow>().Flash->movie(), logo);
    EXPECT_EQ(Forms::get<frmClockShow>().Flash->movie(), clock);
    EXPECT_EQ(Forms::get<frmStikerShow>().Flash->movie(), sticker);
    EXPECT_TRUE(fp.fakeDialogs.noticed.empty());
    // The stored paths stay as they were written.
    EXPECT_EQ(stored("Logo", "Path"), "/old/station/Media/Logo/News/logo.swf");
}

// A file that is nowhere is told by the name stored, as before.
TEST_F(MovedLibrary, AFileThatIsNowhereIsToldByItsStoredName)
{
    settings("[Logo]\nPath=/old/station/Media/Logo/News/logo.swf\n");
    EXPECT_EQ(Forms::get<FrmLogoShow>().Flash->movie(), "/old/station/Media/Logo/News/logo.swf");
    ASSERT_EQ(fp.fakeDialogs.noticed.size(), 1u);
    EXPECT_EQ(fp.fakeDialogs.noticed[0].text, "File could not be opened.");
    EXPECT_EQ(fp.fakeDialogs.noticed[0].subject, "/old/station/Media/Logo/News/logo.swf");
}

} // namespace
