// The web feed's browser on the real engine: a page whose renderer dies leaves the air at once (the engine would
// show white where it was) and comes back by itself in a fresh renderer, without waiting for a refresh.
#include "platform/web/web_browser_real.h"
#include "support/wait.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWidget>
#include <gtest/gtest.h>
#include <csignal>

using namespace station;
using namespace station::testing;
using namespace std::chrono_literals;

TEST(WebBrowserRenderer, APageWhoseRendererDiesLeavesTheAirAndComesBackByItself)
{
    QTemporaryDir dir;
    const QString page = dir.filePath(QStringLiteral("page.html"));
    {
        QFile f(page);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<html><body style='margin:0;background:rgb(0,150,0)'></body></html>");
    }
    QWidget win;
    win.setGeometry(40, 40, 320, 240);
    WebEngineBrowser browser(&win);
    browser.view()->setGeometry(0, 0, 320, 240);
    std::vector<bool> results;
    browser.onLoadFinished = [&](bool ok, const QString&) { results.push_back(ok); };
    win.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
    browser.navigate(QUrl::fromLocalFile(page).toString());
    ASSERT_TRUE(waitFor([&] { return !results.empty(); }, 40s)) << "the page never loaded";
    ASSERT_TRUE(results.back());
    auto* view = static_cast<QWebEngineView*>(browser.view());
    const qint64 pid = view->page()->renderProcessPid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid_t(pid), SIGKILL), 0);
    ASSERT_TRUE(waitFor([&] { return results.size() >= 2; }, 10s)) << "the dead renderer's page stayed on the air";
    EXPECT_FALSE(results[1]);
    ASSERT_TRUE(waitFor([&] { return results.size() >= 3; }, 40s)) << "the page did not come back";
    EXPECT_TRUE(results[2]);
    EXPECT_NE(view->page()->renderProcessPid(), pid);
    const QImage shot = view->grab().toImage();
    EXPECT_EQ(shot.pixelColor(160, 120), QColor(0, 150, 0));
}
