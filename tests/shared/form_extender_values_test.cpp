// Window.ini records that cannot be used as they stand: sizes held to the screen, places off every monitor and
// texts that are no numbers left out; each named once on standard error, the file left as it is.
#include "core/convert/value_notes.h"
#include "core/shared/form_extender.h"
#include "support/fake_platform.h"
#include <QFile>
#include <QWidget>
#include <gtest/gtest.h>

using namespace station;
using namespace station::testing;

namespace {

TEST(FormExtenderValues, RecordsAreHeldOrLeftOutAndNamed)
{
    struct {
        const char* record;
        QPoint pos;
        QSize size;
        QStringList named;   // keys named on standard error
    } cases[] = {
        {"Left=1500\nTop=750\nWidth=3000\nHeight=1500\n", {100, 50}, {200, 100}, {}},
        {"Left=1500\nTop=750\nWidth=1e300\nHeight=99999999\n", {100, 50}, {1920, 1080}, {"Width", "Height"}},
        {"Left=1500\nTop=750\nWidth=-5\nHeight=x\n", {100, 50}, {300, 200}, {"Width", "Height"}},
        {"Left=1e300\nTop=750\nWidth=3000\nHeight=1500\n", {40, 50}, {200, 100}, {"Left"}},
        {"Left=60000\nTop=-60000\nWidth=3000\nHeight=1500\n", {40, 50}, {200, 100}, {"Left"}},
        {"Left=abc\nTop=750\nWidth=3000\nHeight=1500\n", {40, 50}, {200, 100}, {"Left"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        convert::forgetNotes();
        FakePlatform fake;
        const QByteArray ini = QByteArray("[w]\n") + c.record;
        fake.writeFile("Window.ini", ini);
        QWidget w;
        w.move(40, 50);
        w.resize(300, 200);
        FormExtender ext(&w, "w");
        ::testing::internal::CaptureStderr();
        ext.SetRecordFile(fake.path("Window.ini"));
        ext.Restore();
        const QString err = QString::fromStdString(::testing::internal::GetCapturedStderr());
        EXPECT_EQ(w.pos(), c.pos);
        EXPECT_EQ(w.size(), c.size);
        EXPECT_EQ(err.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), c.named.size()) << err.toStdString();
        for (const QString& key : c.named)
            EXPECT_EQ(err.count(QStringLiteral("Window.ini [w] %1 is ").arg(key)), 1) << err.toStdString();
        QFile f(fake.path("Window.ini"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), ini);
    }
}

} // namespace
