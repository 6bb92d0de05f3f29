// Hand-edited lengths of a web-feed page: the window held on the screen (1920 x 1080 px), the page's offsets held
// to a screen either way; each held value named once on standard error, Page.ini left as the operator wrote it.
#include "core/convert/value_notes.h"
#include "web_feed_fixture.h"
#include <QFile>

namespace station::testing {
namespace {

TEST_F(WebFeedTest, PageLengthsAreHeldToTheScreen)
{
    struct {
        const char* values;   // replaces the page's defaults below
        QRect window;
        double webLeft, webTop;
        QStringList named;    // keys named on standard error
    } cases[] = {
        {"", QRect(60, 40, 300, 100), -300, -1500, {}},
        {"FrmWidth=1e300\nFrmHeight=1e300\n", QRect(0, 0, 1920, 1080), -300, -1500,
         {"FrmWidth", "FrmHeight", "FrmTop", "FrmLeft"}},
        {"FrmLeft=1e300\nFrmTop=-1e300\n", QRect(1620, 0, 300, 100), -300, -1500, {"FrmLeft", "FrmTop"}},
        {"FrmLeft=-99999999\nFrmTop=99999999\n", QRect(0, 980, 300, 100), -300, -1500, {"FrmLeft", "FrmTop"}},
        {"FrmWidth=-5\nFrmHeight=abc\n", QRect(60, 40, 1, 1), -300, -1500, {"FrmWidth", "FrmHeight"}},
        {"PageLeft=1e300\nPageTop=-99999999\n", QRect(60, 40, 300, 100), 28800, -16200, {"PageLeft", "PageTop"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.values);
        convert::forgetNotes();
        QByteArray ini = "[Weather]\nURL=http://127.0.0.1/w.html\n";
        ini += c.values;
        for (const char* line : {"PageTop=-1500\n", "PageLeft=-300\n", "FrmHeight=1500\n", "FrmWidth=4500\n",
                                 "FrmTop=600\n", "FrmLeft=900\n"})
            if (!ini.contains(QByteArray(line).split('=').first() + '=')) ini += line;
        pages(ini);
        FrmWeb& w = web();
        ::testing::internal::CaptureStderr();
        w.LoadPage(QStringLiteral("Weather"));
        w.LoadPage(QStringLiteral("Weather"));
        const QString err = QString::fromStdString(::testing::internal::GetCapturedStderr());
        EXPECT_EQ(w.geometry(), c.window);
        EXPECT_EQ(w.WebLeft(), c.webLeft);
        EXPECT_EQ(w.WebTop(), c.webTop);
        const QStringList lines = err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        EXPECT_EQ(lines.size(), c.named.size()) << err.toStdString();
        for (const QString& key : c.named)
            EXPECT_EQ(err.count(QStringLiteral("Page.ini [Weather] %1 is ").arg(key)), 1) << err.toStdString();
        QFile f(fake.path(QStringLiteral("Page.ini")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), ini);
    }
}

} // namespace
} // namespace station::testing
