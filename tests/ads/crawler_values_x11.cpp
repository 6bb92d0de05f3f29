// Hand-edited crawler ad values on the real output window, read from the screen: a header height far beyond the
// screen leaves the strip on the screen with its picture scrolling at the bottom, and an end panel named outside
// the ad's folder (another advertiser's picture) never reaches the output.
#include "ads/frmAdSett.h"
#include "core/convert/value_notes.h"
#include "core/output/crawler_values.h"
#include "core/output/frmPlayer.h"
#include "core/output/output_hooks.h"
#include "core/store/store.h"
#include "movie/swf_fixtures.h"
#include "platform/forms.h"
#include "platform/real/real_platform.h"
#include "support/wait.h"
#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace station::testing {
namespace {

bool isRed(QRgb p) { return qRed(p) > 170 && qGreen(p) < 90 && qBlue(p) < 90; }
bool isBlue(QRgb p) { return qBlue(p) > 150 && qRed(p) < 90 && qGreen(p) < 90; }

// The leftmost red pixel of a row, -1 when there is none.
int redAt(const QImage& shot, int y)
{
    for (int x = 0; x < shot.width(); ++x)
        if (isRed(shot.pixel(x, y))) return x;
    return -1;
}

// The row of the screen holding red, searched from the bottom; -1 when there is none.
int redRow(const QImage& shot)
{
    for (int y = shot.height() - 1; y >= 0; y -= 2)
        if (redAt(shot, y) >= 0) return y;
    return -1;
}

int bluePixels(const QImage& shot)
{
    int n = 0;
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2)
            if (isBlue(shot.pixel(x, y))) ++n;
    return n;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class CrawlerValuesX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        convert::forgetNotes();
        pf_ = createRealPlatform();
        pf_->setAppPath(dir_.path());
        Platform::install(pf_.get());
        resetCrawlerValues();
        outputhooks::hooks() = {};
    }
    void TearDown() override
    {
        Forms::unloadAll();
        outputhooks::hooks() = {};
        Platform::install(nullptr);
    }
    static QImage shot() { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); }

    QTemporaryDir dir_;
    std::unique_ptr<Platform> pf_;
};

TEST_F(CrawlerValuesX11, HandEditedValuesKeepTheStripOnTheScreenAndOthersPicturesOff)
{
    // Another advertiser, switched off, with a blue end picture.
    const QString other = dir_.filePath(QStringLiteral("Ads/Other"));
    ASSERT_TRUE(QDir().mkpath(other));
    savePicture(other + QStringLiteral("/left.jpg"), QSize(60, 60), QColor(0, 0, 230), "JPG");
    writeFile(other + QStringLiteral("/adinfo.ini"), "[Info]\r\nActive=0\r\n");
    // The ad on air: a header movie of the page's colour, a white band with one red block, a header height of
    // 1,000,000 twips and a left end that names the other advertiser's picture.
    const QString ad = dir_.filePath(QStringLiteral("Ads/Test"));
    ASSERT_TRUE(QDir().mkpath(ad));
    TestMovie header;
    header.size = QSize(1280, 40);
    header.boxRect = QRectF(0, 0, 1280, 40);
    header.box = QColor(0, 200, 0);
    header.save(ad + QStringLiteral("/header.swf"));
    QImage band(1800, 40, QImage::Format_RGB32);
    band.fill(Qt::white);
    QPainter(&band).fillRect(300, 0, 80, 40, QColor(230, 0, 0));
    ASSERT_TRUE(band.save(ad + QStringLiteral("/scorl.jpg"), "JPG", 95));
    writeFile(ad + QStringLiteral("/adinfo.ini"),
              "[Info]\r\nActive=1\r\nHeader=header.swf\r\nLeft=../Other/left.jpg\r\nRight=right.\r\n"
              "[Settings]\r\nSpeed=60\r\nHeaderHeight=1000000\r\nSideWidth=1200\r\nAdTop=0\r\n");

    frmPlayer& out = Forms::get<frmPlayer>();
    out.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&out, 5000));
    OpenSettings();
    Forms::get<frmAdSett>();   // loads the ad of the rotation onto the strip

    const QRect screen = out.screen()->geometry();
    QImage a;
    int row = -1;
    ASSERT_TRUE(waitFor([&] { a = shot(); return (row = redRow(a)) >= 0; }, std::chrono::seconds(10)))
        << "the strip's picture is not on the screen";
    EXPECT_GE(row, screen.bottom() - 45) << "the picture is not at the bottom of the screen";
    const int xa = redAt(a, row);
    ASSERT_TRUE(waitFor([&] { const int x = redAt(shot(), row); return x >= 0 && x < xa - 20; }))
        << "the picture does not scroll";
    EXPECT_EQ(bluePixels(shot()), 0) << "another advertiser's picture is on the output";
}

} // namespace
} // namespace station::testing
