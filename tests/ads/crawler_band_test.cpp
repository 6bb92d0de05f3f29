// The crawler strip with a hand-edited speed far beyond the speed slider, and its scrolling picture, which the
// rotation, the strip and the dialog all show: decoded once for each version of its file, however often it passes.
#include "crawler_fixture.h"
#include "core/convert/value_notes.h"
#include "platform/file_start.h"
#include <QFile>
#include <QLabel>
#include <fcntl.h>
#include <sys/stat.h>

namespace station::testing {
namespace {

class Band : public CrawlerTest {
protected:
    Band() { convert::forgetNotes(); }
    // Runs the strip tick by tick; the picture's left edge after each tick.
    QList<double> runTicks(int ticks)
    {
        QList<double> lefts;
        for (int i = 0; i < ticks; ++i) {
            pf.fakeClock.advance(std::chrono::microseconds(kLogicalTickMicros));
            lefts << output().PicLeft();
        }
        return lefts;
    }
    // scorl.jpg of the ad drawn again, `width` pixels wide.
    void redrawPicture(const char* ad, int width, QColor colour)
    {
        QImage pic(width, 20, QImage::Format_RGB32);
        pic.fill(colour);
        ASSERT_TRUE(pic.save(pf.path(QStringLiteral("Ads/%1/scorl.jpg").arg(QLatin1String(ad))), "JPG"));
    }
};

// A Speed of 3000 twips a tick (the slider stops at 200) would let a 400-pixel picture pass in four ticks, and the
// strip asked for its next ad sixteen times a second. It moves at 200 a tick, and the value is named once.
TEST_F(Band, AHugeSpeedIsHeldToTheFastestStepAndNamedOnce)
{
    makeAd({"A", "1", 400, 3000});
    ::testing::internal::CaptureStderr();
    dialog();
    output().Timer1->setEnabled(true);
    const QList<double> lefts = runTicks(5);
    for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(lefts[i], -200.0 * (i + 1)) << "tick " << i + 1;
    // A second of ticks: a pass of the 6000-twip picture takes 30 moving ticks and the one that asks, as the slider's
    // fastest speed gives it; with the speed as written it took four.
    const qsizetype before = shown().size();
    runTicks(int(1000000 / kLogicalTickMicros) - 5);
    EXPECT_LE(shown().size() - before, 2) << shown().join(' ').toStdString();
    const QString err = QString::fromStdString(::testing::internal::GetCapturedStderr());
    EXPECT_EQ(err.count(QStringLiteral("Ads/A/adinfo.ini [Settings] Speed is \"3000\", not a number from 0 to 200: "
                                       "200 is used")),
              1)
        << err.toStdString();
}

// Speeds the slider gives, and slow hand-edited ones, are the speed as written.
TEST_F(Band, SpeedsUpToTheFastestStepAreAsWritten)
{
    for (const int speed : {1, 30, 200}) {
        SCOPED_TRACE(speed);
        makeAd({"A", "1", 400, speed});
        const QString err = [&] {
            ::testing::internal::CaptureStderr();
            dialog();
            output().Timer1->setEnabled(true);
            EXPECT_DOUBLE_EQ(runTicks(3).last(), -3.0 * speed);
            return QString::fromStdString(::testing::internal::GetCapturedStderr());
        }();
        EXPECT_FALSE(err.contains(QStringLiteral("Speed"))) << err.toStdString();
        Forms::unloadAll();
    }
}

// One ad on its own passes again and again, each pass handing its picture to the strip and the dialog: the picture
// is read and decoded once, and again only when its file changed (its size, or only its time).
TEST_F(Band, APictureIsDecodedOncePerVersionOfItsFile)
{
    makeAd({"A", "1", 40, 200});   // five ticks a pass
    const int before = picturesDecoded();
    dialog();
    output().Timer1->setEnabled(true);
    runTicks(64);
    EXPECT_GE(shown().size(), 10);
    EXPECT_EQ(picturesDecoded() - before, 1);

    // A wider picture: the strip takes it at its next pass.
    redrawPicture("A", 60, Qt::blue);
    runTicks(64);
    EXPECT_EQ(picturesDecoded() - before, 2);
    EXPECT_EQ(output().Pic->width(), 60);

    // The same bytes written again later: a new time, so it is read again.
    const QString pic = pf.path(QStringLiteral("Ads/A/scorl.jpg"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(pic).constData(), &st), 0);
    const timespec later[2] = {{st.st_atim.tv_sec, st.st_atim.tv_nsec}, {st.st_mtim.tv_sec + 5, st.st_mtim.tv_nsec}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(pic).constData(), later, 0), 0);
    runTicks(64);
    EXPECT_EQ(picturesDecoded() - before, 3);
}

} // namespace
} // namespace station::testing
