// The hover popup for cut texts and the word wrap it uses.
#include "list_fixture.h"
#include <QDir>
#include <QFontMetricsF>
#include <QScreen>
#include <cmath>

using namespace station;
using namespace station::testing;

// Builds a list from given texts and measures text widths for checking the hover popup's geometry.
class PopupFixture : public ListFixture {
protected:
    void rows(const QStringList& texts, int w = 120, int h = 100)
    {
        make(w, h);
        // Auto-refresh is off while adding, so the layout is computed once, by the single Refresh.
        box->setAutoRefresh(false);
        for (const QString& t : texts) box->AddItem(t);
        box->Refresh();
    }
    // Gives the unrounded advance in the control's font; callers round it with mc::R where the
    // code under test does.
    double tw(const QString& t) const { return QFontMetricsF(box->Font()).horizontalAdvance(t); }
};

TEST_F(PopupFixture, CutRowShowsItsWholeTextOverTheRow)
{
    const QString longName = "A rather long file name.avi";
    rows({"short", longName});
    move(QPointF(30, 5));
    EXPECT_FALSE(box->popupVisible());
    // The cut text brings the horizontal bar: the row pitch is the client height over the visible rows.
    const double P = double(box->clientRect().height()) / box->VisibleRows();
    move(QPointF(30, P + 2));   // row 2
    ASSERT_TRUE(box->popupVisible());
    const QPoint rc = box->mapToGlobal(QPoint(0, 0));
    const int w = mc::R(tw(longName));
    // The expected popup sits 2 pixels right of the control and floor(P + 3) below its top. It is
    // 12 pixels wider than the rounded text and R(P - 1) high.
    EXPECT_EQ(box->popupGeometry(), QRect(rc.x() + 2, int(std::floor(P + rc.y() + 3)), w + 12, mc::R(P - 1)));
    EXPECT_EQ(box->popupText(), longName);
    EXPECT_EQ(box->PopupIndex(), 2);

    const int draws = box->popupDraws();
    // Moving within the same row keeps the popup and does not draw it again.
    move(QPointF(60, P + 9));   // same row: nothing is drawn again
    EXPECT_EQ(box->popupDraws(), draws);
    move(QPointF(30, 5));    // a row that fits hides it
    EXPECT_FALSE(box->popupVisible());
    // After hiding, PopupIndex reads -100.
    EXPECT_EQ(box->PopupIndex(), -100);
}

// Sixty words are wider than the room to the screen's right edge. The popup is then maxW - 10
// wide, where maxW runs from the control's left edge to that screen edge. Its text is split into
// CRLF-joined lines, each narrower than maxW - 15, and none starts with a space.
TEST_F(PopupFixture, TextLongerThanTheScreenIsWrappedAtWordBoundaries)
{
    QString words;
    for (int i = 0; i < 60; ++i) words += QString("word%1 ").arg(i);
    rows({words.trimmed()});
    move(QPointF(30, 5));
    ASSERT_TRUE(box->popupVisible());
    const QRect sg = box->screen()->geometry();
    const int maxW = mc::R(sg.x() + sg.width() - box->mapToGlobal(QPoint(0, 0)).x());
    EXPECT_EQ(box->popupGeometry().width(), maxW - 10);
    const QStringList lines = box->popupText().split("\r\n");
    ASSERT_GT(lines.size(), 1);
    for (const QString& l : lines) {
        EXPECT_LT(tw(l), maxW - 15) << l.toStdString();
        EXPECT_FALSE(l.startsWith(' '));
    }
    EXPECT_TRUE(lines.first().startsWith("word0 word1"));
}

// Lines break before spaces and digits, never inside a run of letters, unless that run alone is
// too wide, in which case it is cut anyway. A width of "Summer Trip 2" plus one breaks before
// "019" because each digit is a break point. With true, CRLFs are removed before wrapping; with
// false they are kept.
TEST_F(PopupFixture, WrapBreaksBeforeSpacesAndDigitsNotInsideWords)
{
    make();
    const QFontMetricsF fm(box->Font());
    auto width = [&](const char* s) { return int(std::ceil(fm.horizontalAdvance(s))); };
    EXPECT_EQ(box->WrapText("Summer Trip 2019", width("Summer Trip") + 2, true), (QStringList{"Summer Trip", "2019"}));
    EXPECT_EQ(box->WrapText("Summer Trip", width("Summer Tr"), true), (QStringList{"Summer", "Trip"}));
    EXPECT_EQ(box->WrapText("Summer Trip 2019", width("Summer Trip 2") + 1, true),
              (QStringList{"Summer Trip 2", "019"}));
    const QStringList run = box->WrapText("Abcdefghij", width("Abcde"), true);
    EXPECT_GT(run.size(), 1);   // a run of letters too wide on its own is cut anyway
    EXPECT_EQ(run.join(""), "Abcdefghij");
    EXPECT_EQ(box->WrapText("one\r\ntwo", 1000, true), QStringList{"onetwo"});
    EXPECT_EQ(box->WrapText("one\r\ntwo", 1000, false), QStringList{"one\r\ntwo"});
}

// Letters and underscore are the only characters tested as not breaking; a space, digits and
// punctuation all break.
TEST(McPopup, BreakCharactersAreAllButLettersAndUnderscore)
{
    for (QChar c : QString("AZaz_")) EXPECT_FALSE(McListBox::IsBreakChar(c)) << c.toLatin1();
    for (QChar c : QString(" 09.-(")) EXPECT_TRUE(McListBox::IsBreakChar(c)) << c.toLatin1();
}

// A wheel message and a Leave event each hide the popup, and the wheel also resets PopupIndex to
// -100.
TEST_F(PopupFixture, WheelAndLeavingHideThePopup)
{
    rows({"A rather long file name.avi", "Another long long name.mpg"});
    move(QPointF(30, 5));
    ASSERT_TRUE(box->popupVisible());
    box->zSubclass_Proc(McListBox::WM_MOUSEWHEEL, qint64(-120) << 16);
    EXPECT_FALSE(box->popupVisible());
    EXPECT_EQ(box->PopupIndex(), -100);
    move(QPointF(30, 5));
    ASSERT_TRUE(box->popupVisible());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(box.get(), &leave);
    EXPECT_FALSE(box->popupVisible());
}

// A tree row's popup shows only the folder's own name. It starts at the row's indent, 22 pixels
// for one level deep, plus the usual 2-pixel offset.
TEST_F(PopupFixture, TreeRowsShowTheirLastComponentAtTheIndent)
{
    make(120, 100);
    const QString c = fp.path("c");
    const QString sub = "A folder with a long long name";
    QDir().mkpath(c + "/" + sub);
    box->driveSource = [c] {
        mc::VolumeInfo v;
        v.root = c;
        return QList<mc::VolumeInfo>{v};
    };
    box->setMode(4);
    box->setListIndex(0);
    box->UserControl_DblClick();
    move(QPointF(30, 30));
    ASSERT_TRUE(box->popupVisible());
    EXPECT_EQ(box->popupText(), sub);
    EXPECT_EQ(box->popupGeometry().x(), box->mapToGlobal(QPoint(0, 0)).x() + 2 + 22);
}
