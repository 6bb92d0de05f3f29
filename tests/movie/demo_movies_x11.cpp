// The demo station's movies played by the real movie control: the clock shows the time, the ticker runs the text
// the ticker window gives it, the sticker blinks.
#include "platform/movie/movie_real.h"
#include "support/wait.h"
#include "tools/demo_movies.h"
#include <QDateTime>
#include <QFile>
#include <QQuickWidget>
#include <QTemporaryDir>
#include <QWebEngineView>
#include <gtest/gtest.h>

using namespace station;
using namespace station::testing;
using namespace std::chrono_literals;

namespace {

constexpr auto kLoadTimeout = 40s;

class DemoMovies : public ::testing::Test {
protected:
    std::unique_ptr<RealMovie> play(const QByteArray& bytes, QSize size, const char* name)
    {
        win.setWindowFlag(Qt::FramelessWindowHint);
        win.setGeometry(20, 20, size.width(), size.height());
        auto m = std::make_unique<RealMovie>(&win);
        m->view()->setGeometry(QRect(QPoint(), size));
        win.show();
        QFile f(dir.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
        f.close();
        m->setMovie(f.fileName());
        return m;
    }
    static QImage pageImage(RealMovie& m)
    {
        auto* quick = m.page()->webView()->findChild<QQuickWidget*>();
        return quick ? quick->grabFramebuffer() : QImage();
    }
    QTemporaryDir dir;
    QWidget win;
};

} // namespace

TEST_F(DemoMovies, ClockShowsTheLocalTime)
{
    auto m = play(demo::clockMovie(), {240, 64}, "clock.swf");
    ASSERT_TRUE(waitFor([&] { return m->reported(); }, kLoadTimeout));
    QString shown;
    // The text is set from the movie's own clock: within two seconds of ours, and it goes on ticking.
    ASSERT_TRUE(waitFor(
        [&] {
            shown = m->getVariable(QStringLiteral("time"));
            const QTime t = QTime::fromString(shown, QStringLiteral("HH:mm:ss"));
            return t.isValid() && std::abs(t.secsTo(QTime::currentTime())) <= 2;
        },
        10s))
        << "shown " << shown.toStdString() << " at " << QTime::currentTime().toString().toStdString();
    const QString first = shown;
    ASSERT_TRUE(waitFor([&] { return m->getVariable(QStringLiteral("time")) != first; }, 5s));
}

TEST_F(DemoMovies, TickerRunsTheTextItIsGiven)
{
    const QSize size(640, 56);
    auto m = play(demo::tickerMovie(size), size, "bn.swf");
    m->setVariable(QStringLiteral("_levelO.text1"), QStringLiteral("Hello Oskel"));
    ASSERT_TRUE(waitFor([&] { return m->getVariable(QStringLiteral("text1")) == QLatin1String("Hello Oskel"); },
                        kLoadTimeout));
    // The text moves from right to left.
    double x0 = 0;
    ASSERT_TRUE(waitFor([&] { return (x0 = m->getVariable(QStringLiteral("t._x")).toDouble()) > 0; }, 5s));
    ASSERT_TRUE(waitFor([&] { return m->getVariable(QStringLiteral("t._x")).toDouble() < x0 - 20; }, 5s));
    // And it is drawn: white text on the red band changes the picture as it runs.
    QImage a;
    ASSERT_TRUE(waitFor([&] { return !(a = pageImage(*m)).isNull(); }, 5s));
    ASSERT_TRUE(waitFor([&] { return pageImage(*m) != a; }, 5s));
}

TEST_F(DemoMovies, StickerBlinks)
{
    auto m = play(demo::stickerMovie(), {200, 80}, "sticker.swf");
    ASSERT_TRUE(waitFor([&] { return m->totalFrames() == 2 && m->reported(); }, kLoadTimeout));
    bool seen[2] = {false, false};
    ASSERT_TRUE(waitFor(
        [&] {
            seen[m->currentFrame()] = true;
            return seen[0] && seen[1];
        },
        5s));
}
