#pragma once
// A top-level window holding movie controls on the real display, for the tests of the movie control with real
// rendering.
#include "platform/movie/movie_page.h"
#include "platform/movie/movie_real.h"
#include "support/wait.h"
#include "swf_fixtures.h"
#include <QFile>
#include <QProcess>
#include <QQuickWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>
#include <chrono>
#include <memory>
#include <vector>

namespace station::testing {

inline bool near(QColor a, QColor b, int tolerance = 40)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance;
}

// The first start of the web engine may take a few seconds on a loaded machine.
constexpr auto kLoadTimeout = std::chrono::seconds(40);

// A top-level window holding movie controls, the way the station's windows hold them.
class MovieWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        win.setWindowFlag(Qt::FramelessWindowHint);
        win.setGeometry(40, 40, 320, 240);
        win.setAutoFillBackground(true);
        QPalette p = win.palette();
        p.setColor(QPalette::Window, QColor(0, 0, 255));
        win.setPalette(p);
    }
    std::unique_ptr<RealMovie> addMovie(QRect at, MovieControl::WindowMode mode = MovieControl::WindowMode::Window)
    {
        auto m = std::make_unique<RealMovie>(&win);
        m->setWindowMode(mode);
        m->view()->setGeometry(at);
        return m;
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    // A movie of 50 frames whose box steps right every frame: one that is seen to play.
    static TestMovie movingBox()
    {
        TestMovie m;
        m.frames = 50;
        m.movingBox = true;
        return m;
    }
    // Two controls one above the other in the shown window: the upper one playing a movie of a moving box (saved as
    // `file`) that the test watches go on, the lower one left for the movie under test.
    void playSteadyAbove(std::unique_ptr<RealMovie>& steady, std::unique_ptr<RealMovie>& below, const QString& file)
    {
        steady = addMovie({0, 0, 200, 100});
        below = addMovie({0, 120, 200, 100});
        win.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
        steady->setMovie(movingBox().save(path(file)));
        ASSERT_TRUE(waitFor([&] { return steady->reported(); }, kLoadTimeout));
    }
    // What the page shows of a control, with its alpha: the web view's own frame.
    static QImage pageImage(RealMovie& m)
    {
        auto* quick = m.page()->webView()->findChild<QQuickWidget*>();
        return quick ? quick->grabFramebuffer().convertToFormat(QImage::Format_ARGB32) : QImage();
    }

    QTemporaryDir dir;
    QWidget win;
};


// A setting of the movie pages changed for one test.
template <typename T>
class ForOneTest {
public:
    ForOneTest(T& setting, T value) : setting_(setting), kept_(setting) { setting = value; }
    ~ForOneTest() { setting_ = kept_; }
    ForOneTest(const ForOneTest&) = delete;
    ForOneTest& operator=(const ForOneTest&) = delete;

private:
    T& setting_;
    T kept_;
};

// Renewal on the next movie changes, whatever the process's size: the first change sets its level.
class AnyGrowthRenews {
private:
    ForOneTest<int> settling_{MoviePage::settlingMs, 0};
    ForOneTest<qint64> allowed_{MoviePage::growthAllowedKb, -1024 * 1024};
};

// A short start limit for one test.
class ShortStartLimit : ForOneTest<int> {
public:
    explicit ShortStartLimit(int ms) : ForOneTest(MoviePage::startLimitMs, ms) {}
};

// Pages readied in reserve as soon as every movie page has played its movies this long, for one test.
class SoonStandby : ForOneTest<int> {
public:
    explicit SoonStandby(int ms) : ForOneTest(MoviePage::standbyAfterMs, ms) {}
};

// Processes that keep the machine's processors busy while they live.
class BusyLoops {
public:
    explicit BusyLoops(int count)
    {
        for (int i = 0; i < count; ++i) {
            auto p = std::make_unique<QProcess>();
            p->start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("while :; do :; done")});
            p->waitForStarted();
            loops_.push_back(std::move(p));
        }
    }
    ~BusyLoops()
    {
        for (auto& p : loops_) {
            p->kill();
            p->waitForFinished();
        }
    }

private:
    std::vector<std::unique_ptr<QProcess>> loops_;
};

// The process that plays the control's page; 0 for none.
inline qint64 pidOf(RealMovie& m) { return m.page() ? m.page()->webView()->page()->renderProcessPid() : 0; }

// The memory a process holds, in kB; 0 when it cannot be read.
inline qint64 residentKbOf(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/statm").arg(pid));
    if (pid <= 0 || !f.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * 4 : 0;
}

// What a script gives in the page, waiting for it (an invalid value when it did not answer).
inline QVariant evaluate(QWebEnginePage* page, const QString& script)
{
    auto answer = std::make_shared<std::pair<bool, QVariant>>();
    page->runJavaScript(script, [answer](const QVariant& v) { *answer = {true, v}; });
    waitFor([&] { return answer->first; }, std::chrono::seconds(10));
    return answer->second;
}

} // namespace station::testing
