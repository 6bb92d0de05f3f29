// A station whose folder was moved or copied (or whose Page.ini was written on Windows) opens its web-feed pages
// that are local files where its folder now holds them; other addresses are opened as stored, and Page.ini is
// never rewritten.
#include "web_feed_fixture.h"
#include "webfeed/web_feed_files.h"
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QUrl>

namespace station::testing {
namespace {

TEST_F(WebFeedTest, ALocalPageOfAMovedStationOpensWhereTheStationNowIs)
{
    const QString beside = fake.writeFile(QStringLiteral("webfeed-demo.html"), "<html></html>");
    const QString score = fake.writeFile(QStringLiteral("Web/Pages/score.html"), "<html></html>");
    const QString spaced = fake.writeFile(QStringLiteral("Web/Pages/my page.html"), "<html></html>");
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString there = elsewhere.filePath(QStringLiteral("webfeed-demo.html"));
    {
        QFile f(there);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString url = QUrl::fromLocalFile(beside).toString();
    struct {
        QString stored, opened;
    } cases[] = {
        // A page beside the program, its old folder gone: by its name beside the program.
        {QStringLiteral("/old/station/webfeed-demo.html"), beside},
        {QStringLiteral("file:///old/station/webfeed-demo.html"), url},
        {QStringLiteral("file://localhost/old/station/webfeed-demo.html"), url},
        {QStringLiteral("C:\\Merivon\\webfeed-demo.html"), beside},                        // written on Windows
        // A page in one of the station's folders: by the end of its path from that folder.
        {QStringLiteral("/old/station/Web/Pages/score.html"), score},
        {QStringLiteral("file:///old/station/Web/Pages/score.html?team=1#top"),
         QUrl::fromLocalFile(score).toString() + QStringLiteral("?team=1#top")},
        {QStringLiteral("file:///C:/Merivon/Web/Pages/score.html"), QUrl::fromLocalFile(score).toString()},
        {QStringLiteral("file:///old/My%20Station/Web/Pages/my%20page.html"),
         QUrl::fromLocalFile(spaced).toString(QUrl::FullyEncoded)},
        // Left as stored: web addresses, a file that is there, one found nowhere, one whose folder is still there
        // without it, a bare name, a path that climbs.
        {QStringLiteral("http://127.0.0.1/webfeed-demo.html"), {}},
        {QStringLiteral("https://127.0.0.1/old/station/Web/Pages/score.html"), {}},
        {there, {}},
        {QStringLiteral("/old/station/missing.html"), {}},
        {QDir::tempPath() + QStringLiteral("/webfeed-demo.html"), {}},
        {QStringLiteral("webfeed-demo.html"), {}},
        {QStringLiteral("/old/station/Web/../webfeed-demo.html"), {}},
        {QString(), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        const QByteArray ini = "[Feed]\r\nURL=" + c.stored.toUtf8() + "\r\nPageTop=0\r\nPageLeft=0\r\n";
        pages(ini);
        const QString opened = c.opened.isNull() ? c.stored : c.opened;
        EXPECT_EQ(pageAddress(c.stored), opened);
        web().LoadPage(QStringLiteral("Feed"));
        EXPECT_EQ(browser().locationUrl(), opened);
        EXPECT_EQ(fake.readFile(QStringLiteral("Page.ini")).toUtf8(), ini) << "Page.ini was rewritten";
    }
}

// The start-up page and the settings dialog's preview find the moved page too.
TEST_F(WebFeedTest, TheStartUpPageAndThePreviewOfAMovedStationFindTheirPage)
{
    const QString beside = fake.writeFile(QStringLiteral("webfeed-demo.html"), "<html></html>");
    pages("[Demo]\r\nURL=file:///old/station/webfeed-demo.html\r\n");
    pageSettings("[StartUpPage]\r\nPageName=Demo\r\n");
    EXPECT_EQ(browser().navigations, QStringList{QUrl::fromLocalFile(beside).toString()});
    select(QStringLiteral("Demo"));
    EXPECT_EQ(dialog().txtURL->text(), QStringLiteral("file:///old/station/webfeed-demo.html")) << "shown as stored";
    dialog().Preview();
    EXPECT_EQ(static_cast<FakeBrowser&>(*dialog().WebPre).locationUrl(), QUrl::fromLocalFile(beside).toString());
}

} // namespace
} // namespace station::testing
