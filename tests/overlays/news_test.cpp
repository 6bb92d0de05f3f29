// The news ticker: its movie and text, its place, and its inert settings window.
#include "overlay_fixture.h"
#include "overlays/frmBreakingNews.h"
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

TEST_F(Ticker, LoadNewsGivesTheMovieAgainWithTheText)
{
    auto& w = Forms::get<frmBreakingNews>();
    w.LoadNews("Storm warning");
    EXPECT_EQ(w.Flash->getVariable("_levelO.text1"), "Storm warning");
    EXPECT_EQ(static_cast<FakeMovie&>(*w.Flash).movies.size(), 2);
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
