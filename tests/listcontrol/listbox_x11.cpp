// A demo window on a real X display: a folder list with a background gradient and a folder tree with a gradient
// selection, photographed from the screen and checked for the colours they paint.
#include "listcontrol/mc_listbox.h"
#include "support/fake_platform.h"
#include "support/missing.h"
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace station;
using namespace station::testing;

namespace {

// Captures the root window with the import tool into a temporary PNG; if the tool fails or the
// file loads no image, it grabs the primary screen instead, and either result is converted to
// RGB32 for pixel reads.
QImage screenshot()
{
    QTemporaryDir tmp;
    const QString file = tmp.filePath("shot.png");
    QImage img;
    if (QProcess::execute("import", {"-silent", "-window", "root", file}) == 0) img.load(file);
    if (img.isNull()) img = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    return img.convertToFormat(QImage::Format_RGB32);
}

bool near(QRgb a, QRgb b, int tol = 24)
{
    // Each of the red, green and blue channels must lie within tol of the other colour, 24 by
    // default; alpha is ignored.
    return std::abs(qRed(a) - qRed(b)) <= tol && std::abs(qGreen(a) - qGreen(b)) <= tol &&
           std::abs(qBlue(a) - qBlue(b)) <= tol;
}

} // namespace

TEST(McListBoxOnScreen, DemoWindowShowsGradientsAndATree)
{
    FakePlatform fp;
    // Three folders under Media/Logo feed the folder list, and the c tree below serves as the
    // tree's only volume.
    for (QString f : {"Media/Logo/News", "Media/Logo/Sport", "Media/Logo/Weather"}) QDir().mkpath(fp.path(f));
    for (QString f : {"c/Data/Clips", "c/Data/Music", "c/Windows"}) QDir().mkpath(fp.path(f));

    // A frameless window that bypasses the window manager keeps the requested geometry and has no
    // decoration covering the controls.
    QWidget window(nullptr, Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    window.setGeometry(40, 40, 520, 260);
    auto* layout = new QHBoxLayout(&window);

    auto* folders = new McListBox(&window);
    folders->InitProperties();
    folders->setBackColor(0xFFFFFF);
    folders->setBackGradientCol(0x8B0000);     // dark blue at the left edge
    // Gradient 1 runs from BackGradientCol at the left edge to BackColor at the right, which the
    // fLeft and fRight pixels check.
    folders->setBackGradient(1);
    folders->setMode(2);
    folders->setPath(fp.path("Media/Logo"));
    layout->addWidget(folders);

    auto* tree = new McListBox(&window);
    tree->InitProperties();
    const QString c = fp.path("c");
    // The tree sees a single volume rooted at the fake platform's c folder.
    tree->driveSource = [c] {
        mc::VolumeInfo v;
        v.root = c;
        v.volumeName = "STATION";
        return QList<mc::VolumeInfo>{v};
    };
    tree->setSelColor(0x00A000);               // green
    tree->setSelGradientCol(0x00A000);
    tree->setSelGradient(3);
    tree->setFullRowSelect(true);
    // Mode 4 shows a tree; double-clicking row 0 and then row 1 opens the volume and then its
    // first folder, giving the five rows asserted below.
    tree->setMode(4);
    tree->setListIndex(0);
    tree->UserControl_DblClick();
    tree->setListIndex(1);
    tree->UserControl_DblClick();
    layout->addWidget(tree);

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_EQ(tree->ListCount(), 5);

    const QRect fc = folders->clientRect();
    const QPoint fLeft = folders->mapToGlobal(fc.topLeft() + QPoint(1, fc.height() - 3));
    const QPoint fRight = folders->mapToGlobal(fc.topLeft() + QPoint(fc.width() - 2, fc.height() - 3));
    const QRect tc = tree->clientRect();
    // pitch is the height of one row, so 1.5 pitch is the middle of row 1, the selected row, and
    // 2.5 pitch is the middle of row 2.
    const double pitch = double(tc.height()) / tree->VisibleRows();
    const QPoint tSel = tree->mapToGlobal(tc.topLeft() + QPoint(tc.width() - 4, int(pitch * 1.5)));
    const QPoint tPlain = tree->mapToGlobal(tc.topLeft() + QPoint(tc.width() - 4, int(pitch * 2.5)));

    QImage shot;
    QElapsedTimer waited;
    waited.start();
    bool ok = false;
    // A real display paints later than the calls, so the test polls for up to ten seconds, pumping
    // events and taking a new screenshot on each pass.
    while (!ok && waited.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        shot = screenshot();
        ok = !shot.isNull() && near(shot.pixel(fLeft), qRgb(0, 0, 0x8B)) && near(shot.pixel(fRight), qRgb(255, 255, 255)) &&
             near(shot.pixel(tSel), qRgb(0, 0xA0, 0));
    }
    ASSERT_FALSE(shot.isNull());
    // The last screenshot is saved to the temporary folder so that a failure can be inspected.
    shot.save(QDir::temp().filePath("mclistbox-demo.png"));
    EXPECT_TRUE(near(shot.pixel(fLeft), qRgb(0, 0, 0x8B))) << std::hex << shot.pixel(fLeft);
    EXPECT_TRUE(near(shot.pixel(fRight), qRgb(255, 255, 255))) << std::hex << shot.pixel(fRight);
    EXPECT_TRUE(near(shot.pixel(tSel), qRgb(0, 0xA0, 0))) << std::hex << shot.pixel(tSel);
    EXPECT_TRUE(near(shot.pixel(tPlain), qRgb(255, 255, 255))) << std::hex << shot.pixel(tPlain);
    // The tree's guide line of the first level in the grey text colour, at x = RowHeight / 2 of row 2.
    const QPoint guide = tree->mapToGlobal(tc.topLeft() + QPoint(11, int(pitch * 2.5)));
    // grey is system colour 17, resolved against the tree's palette.
    const QRgb grey = mc::resolve(mc::kSysColor | 17, tree->palette());
    EXPECT_TRUE(near(shot.pixel(guide), grey)) << std::hex << shot.pixel(guide);
    // The middle of the folder list lies between its two gradient colours.
    const QPoint mid = folders->mapToGlobal(fc.topLeft() + QPoint(fc.width() / 2, fc.height() - 3));
    // A red channel between 80 and 180 means the middle lies between the 0 at the left edge and
    // the 255 at the right edge.
    EXPECT_GT(qRed(shot.pixel(mid)), 80);
    EXPECT_LT(qRed(shot.pixel(mid)), 180);
}

TEST(McListBoxOnScreen, PopupOverTheRowKeepsThePointerInTheControl)
{
    FakePlatform fp;
    STATION_NEEDS_TOOL("xdotool");
    McListBox box(nullptr);
    box.setWindowFlags(Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    box.InitProperties();
    box.setAutoRefresh(false);
    // The first item's text is far wider than the 140-pixel control; hovering over it at (40, 8)
    // is expected to bring up the popup.
    box.AddItem("A programme with a name far too long for this list.avi");
    box.AddItem("short");
    box.setGeometry(300, 300, 140, 120);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    int leaves = 0;
    box.MouseLeave = [&] { ++leaves; };

    const QPoint target = box.mapToGlobal(box.clientRect().topLeft() + QPoint(40, 8));
    // xdotool moves the real pointer, so the window system produces the enter and leave events
    // itself.
    QProcess::execute("xdotool", {"mousemove", QString::number(target.x()), QString::number(target.y())});
    QElapsedTimer waited;
    waited.start();
    while (!box.popupVisible() && waited.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(box.popupVisible());
    // Let the window system deliver whatever the popup's appearance causes.
    waited.restart();
    while (waited.elapsed() < 400) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(box.popupVisible());
    // A popup that appears over the row must not count as the pointer leaving the control.
    EXPECT_EQ(leaves, 0);

    // The point lies 40 pixels above and to the left of the control's origin, outside both the
    // control and the popup.
    const QPoint away = box.mapToGlobal(QPoint(-40, -40));
    QProcess::execute("xdotool", {"mousemove", QString::number(away.x()), QString::number(away.y())});
    waited.restart();
    while (box.popupVisible() && waited.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(box.popupVisible());
    // Moving away hides the popup and raises exactly one MouseLeave.
    EXPECT_EQ(leaves, 1);
}
