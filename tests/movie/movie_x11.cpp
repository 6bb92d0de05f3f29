// The movie control with real rendering: Ruffle in Qt WebEngine and pictures, on an X display.
#include "platform/movie_real.h"
#include "platform/web_engine_setup.h"
#include "swf_fixtures.h"
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>
#include <gtest/gtest.h>

using namespace station;
using namespace station::testing;

namespace {

// A top-level window holding movie controls, the way the station's windows hold them.
class MovieWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        win.resize(320, 240);
        win.setAutoFillBackground(true);
        QPalette p = win.palette();
        p.setColor(QPalette::Window, QColor(0, 0, 255));
        win.setPalette(p);
    }
    std::unique_ptr<RealMovie> addMovie(QRect at)
    {
        auto m = std::make_unique<RealMovie>(&win);
        m->view()->setGeometry(at);
        return m;
    }
    QString path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    QWidget win;
};

bool waitFor(const std::function<bool()>& cond, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!cond()) {
        if (deadline.hasExpired()) return false;
        QTest::qWait(20);   // processes events while waiting
    }
    return true;
}

} // namespace

TEST_F(MovieWindow, FramesAdvanceAndWrap)
{
    auto m = addMovie({0, 0, 200, 100});
    win.show();
    TestMovie movie;
    movie.frames = 10;
    movie.movingBox = true;
    m->setMovie(movie.save(path("ten.swf")));
    ASSERT_TRUE(waitFor([&] { return m->totalFrames() == 10; }, 30000)) << "total " << m->totalFrames();
    int highest = 0;
    bool wrapped = false;
    ASSERT_TRUE(waitFor(
        [&] {
            int f = m->currentFrame();
            EXPECT_GE(f, 0);
            EXPECT_LT(f, 10);
            if (highest >= 7 && f < highest - 5) wrapped = true;
            highest = std::max(highest, f);
            return wrapped;
        },
        10000))
        << "highest frame " << highest;
}
