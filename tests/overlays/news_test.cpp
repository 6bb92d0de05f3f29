// The news ticker: its movie and text, its place, and its inert settings window.
#include "overlay_fixture.h"
#include "overlays/frmBreakingNews.h"
#include "core/output/movie_retry.h"
#include "core/output/panel_reveal.h"
#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>

using namespace station;
using namespace station::testing;

namespace {

class Ticker : public OverlayTest {};

TEST_F(Ticker, LoadPlaysTheTickerWithTheDefaultTextAtTheStoredLeft)
{
    settings("[BreakingNews]\nLeft=1500\n");
    auto& w = Forms::get<frmBreakingNews>();
    EXPECT_EQ(w.Flash->movie(), fp.path("Media/FlashBN/bn.swf"));
    EXPECT_EQ(w.Flash->getVariable("_levelO.text1"), "Hello Oskel");
    EXPECT_EQ(w.Flash->windowMode(), MovieControl::WindowMode::Window);
    EXPECT_EQ(w.size(), QSize(704, 110));
    EXPECT_EQ(w.Flash->view()->geometry(), w.rect());
    EXPECT_EQ(w.Pic->geometry(), w.rect());
    EXPECT_EQ(w.pos().x(), 100);
    EXPECT_TRUE(fp.fakeDesktop.onTop.value(&w));
    EXPECT_FALSE(fp.fakeDesktop.keyFollows.contains(&w));   // not see-through
}

// A ticker whose movie shows nothing (still loading, or it cannot play) puts no empty box on air: the window stays
// off the screen until the movie draws, and leaves it again when its movie fails.
TEST_F(Ticker, StaysOffTheScreenWhileItsMovieShowsNothing)
{
    auto& w = Forms::get<frmBreakingNews>();
    w.show();
    auto blank = [&] { return fp.fakeDesktop.blank.value(&w, false); };
    auto& movie = static_cast<FakeMovie&>(*w.Flash);
    fp.fakeClock.advanceMs(2 * PanelReveal::kLookMs);
    EXPECT_TRUE(blank()) << "a movie that has drawn nothing yet";
    QPalette pal = movie.view()->palette();   // the movie's picture: a yellow view over the window
    pal.setColor(QPalette::Window, Qt::yellow);
    movie.view()->setPalette(pal);
    movie.view()->setAutoFillBackground(true);
    fp.fakeClock.advanceMs(PanelReveal::kLookMs);
    EXPECT_FALSE(blank()) << "the movie drew";
    movie.fail(QStringLiteral("the file is empty"));
    QEvent repaint(QEvent::UpdateRequest);
    QApplication::sendEvent(&w, &repaint);
    EXPECT_TRUE(blank()) << "the movie failed";
}

TEST_F(Ticker, LoadNewsGivesTheMovieAgainWithTheText)
{
    auto& w = Forms::get<frmBreakingNews>();
    w.LoadNews("Storm warning");
    EXPECT_EQ(w.Flash->getVariable("_levelO.text1"), "Storm warning");
    EXPECT_EQ(static_cast<FakeMovie&>(*w.Flash).movies.size(), 2);
}

// A ticker whose movie failed (its file broken, or it could not start for what was around it) tries it again later,
// running the text it was given.
TEST_F(Ticker, MovieThatFailedIsTriedAgainLaterWithItsText)
{
    auto& w = Forms::get<frmBreakingNews>();
    w.LoadNews(QStringLiteral("Storm warning"));
    auto& movie = static_cast<FakeMovie&>(*w.Flash);
    movie.fail(QStringLiteral("it did not start playing"));
    movie.vars.clear();
    const auto given = movie.movies.size();
    fp.fakeClock.advanceMs(MovieRetry::kEveryMs + 100);
    ASSERT_EQ(movie.movies.size(), given + 1);
    EXPECT_EQ(movie.movies.back(), fp.path("Media/FlashBN/bn.swf"));
    EXPECT_EQ(w.Flash->getVariable("_levelO.text1"), "Storm warning");
}

TEST_F(Ticker, LeftIsWrittenOnlyAfterTheWindowMoved)
{
    settings("[BreakingNews]\nLeft=abc\n");
    auto& w = Forms::get<frmBreakingNews>();
    EXPECT_EQ(w.pos().x(), 0);
    QMouseEvent over(QEvent::MouseMove, QPointF(3, 3), QPointF(3, 3), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w.Pic, &over);
    EXPECT_EQ(stored("BreakingNews", "Left"), "abc");
    w.move(50, 0);
    QApplication::sendEvent(w.Pic, &over);
    EXPECT_EQ(stored("BreakingNews", "Left"), "750");
}

TEST_F(Ticker, SettingsWindowButtonsDoNothing)
{
    auto& s = Forms::get<frmBreakingNewsSett>();
    const QString before = fp.readFile("Settings.ini");
    for (QPushButton* b : {s.cmdLoad, s.cmdSave, s.cmdNew, s.cmdDelete, s.cmdClose}) b->click();
    EXPECT_EQ(s.cmdLoad->text(), "&Load");
    EXPECT_EQ(s.cmdClose->text(), "&Close");
    EXPECT_TRUE(fp.fakeDialogs.asked.empty());
    EXPECT_EQ(fp.readFile("Settings.ini"), before);
    EXPECT_FALSE(Forms::isLoaded<frmBreakingNews>());
}

} // namespace
