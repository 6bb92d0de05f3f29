// The side-ad panel stays off the screen (the programme shows there) until its movie has drawn: with no movie, while
// a new movie loads (its player's empty stage included), and while its movie cannot play.
#include "core/output/movie_retry.h"
#include "core/output/panel_reveal.h"
#include "output_fixture.h"

using namespace station;
using namespace station::testing;

namespace {

class SidePanel : public OutputTest {
protected:
    SidePanel()
    {
        window().show();
        tw::setWidth(window().PicSide, 3000);
        window().SideAd();
    }
    bool blank() { return pf.fakeDesktop.blank.value(window().PicSide, false); }
    FakeMovie& ad() { return movie(window().FlashSideAd.get()); }
    // The movie's picture: a yellow view over the black panel, or nothing (the panel shows through).
    void draws(bool on)
    {
        QWidget* v = ad().view();
        QPalette pal = v->palette();
        pal.setColor(QPalette::Window, Qt::yellow);
        v->setPalette(pal);
        v->setAutoFillBackground(on);
    }
    void repaint()
    {
        QEvent e(QEvent::UpdateRequest);
        QApplication::sendEvent(&window(), &e);
    }
};

TEST_F(SidePanel, TheProgrammeShowsUntilTheMovieDraws)
{
    EXPECT_TRUE(blank()) << "no movie";
    ad().setMovie(pf.path("Media/LeftSideAd/Shop/a.swf"));
    repaint();
    pf.fakeClock.advanceMs(2 * PanelReveal::kLookMs);
    EXPECT_TRUE(blank()) << "a movie that has drawn nothing yet";
    ad().loading = true;
    draws(true);   // the player's empty stage, before the movie's first frame
    pf.fakeClock.advanceMs(2 * PanelReveal::kLookMs);
    EXPECT_TRUE(blank()) << "a movie still loading";
    ad().loading = false;
    pf.fakeClock.advanceMs(PanelReveal::kLookMs);
    EXPECT_FALSE(blank()) << "the movie drew";
    EXPECT_FALSE(window().PicSide->isHidden());
}

// A drawn panel given another movie, or whose movie fails, is blank before the window's next picture goes out.
TEST_F(SidePanel, BlankAgainBeforeTheNextPicture)
{
    struct Case {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"another movie", [this] { ad().setMovie(pf.path("Media/LeftSideAd/Shop/b.swf")); }},
        {"a failed movie", [this] { ad().fail(QStringLiteral("cannot be played")); }},
        {"no movie", [this] { ad().setMovie(QString()); }},
    };
    for (const Case& c : cases) {
        ad().setMovie(pf.path("Media/LeftSideAd/Shop/a.swf"));
        draws(true);
        repaint();
        pf.fakeClock.advanceMs(PanelReveal::kLookMs);
        ASSERT_FALSE(blank()) << c.what;
        c.change();
        repaint();
        EXPECT_TRUE(blank()) << c.what;
        pf.fakeClock.advanceMs(4 * PanelReveal::kLookMs);
        EXPECT_EQ(blank(), c.what != std::string("another movie")) << c.what << ": after it drew";
    }
}

} // namespace

namespace {

// The side ad is an advertiser's movie: it never shares a player process with the strip's header, the station's own,
// in the same window; a header that failed is given again later.
TEST_F(SidePanel, AdAndHeaderAreOfTheirOwnTrustAndAFailedHeaderIsTriedAgain)
{
    EXPECT_EQ(window().FlashSideAd->trust(), MovieControl::Trust::Advertiser);
    EXPECT_EQ(window().Flash->trust(), MovieControl::Trust::Station);
    FakeMovie& header = movie(window().Flash.get());
    header.setMovie(pf.path("Media/Crawler/header.swf"));
    header.fail(QStringLiteral("it did not start playing"));
    const auto given = header.movies.size();
    pf.fakeClock.advanceMs(MovieRetry::kEveryMs + 100);
    ASSERT_EQ(header.movies.size(), given + 1);
    EXPECT_TRUE(header.failure().isEmpty());
}

} // namespace
