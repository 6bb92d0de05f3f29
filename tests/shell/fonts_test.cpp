// The control window's face: every caption and status text of the control window, the system settings dialog and
// the playlist manager fits the place its window gives it, measured with the face's own metrics.
#include "shell/control_font.h"
#include "core/convert/convert.h"
#include "shell/frmSettings.h"
#include "core/playlist/frmPlaylist.h"
#include "platform/qt/controls_statusbar.h"
#include "platform/twips.h"
#include "station_fixture.h"
#include <QAbstractButton>
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStyleOptionButton>

using namespace station;
using namespace station::testing;

namespace {

int px(double twips) { return twipsToPixels(twips, platform().monitors().twipsPerPixelX()); }

// A caption as it is shown: "&" marks the next letter, "&&" is a plain "&".
QString shown(QString text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size()) ++i;
        out += text[i];
    }
    return out;
}

// The room a control gives its text: the style's label rectangle, or a label's contents less its indent; a later
// sibling that covers the control's right part (the design lets check boxes overlap) takes its share away.
int room(QWidget* w, int designWidth)
{
    QRect r;
    if (auto* b = qobject_cast<QPushButton*>(w)) {
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        r = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
    } else if (auto* c = qobject_cast<QAbstractButton*>(w)) {
        QStyleOptionButton opt;
        opt.initFrom(c);
        opt.text = c->text();
        r = c->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, c);
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        r = l->contentsRect().adjusted(l->margin(), 0, -l->margin(), 0);
        int indent = l->indent();
        if (indent < 0) indent = l->frameWidth() > 0 ? QFontMetrics(l->font()).horizontalAdvance(u'x') / 2 : 0;
        r.setLeft(r.left() + indent);
    }
    int right = std::min(r.right(), designWidth - 1 - (w->width() - 1 - r.right()));
    if (QWidget* parent = w->parentWidget()) {
        const QList<QWidget*> siblings = parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (qsizetype i = siblings.indexOf(w) + 1; i < siblings.size(); ++i) {
            const QRect g = siblings[i]->geometry();
            if (g.x() > w->x() && g.x() <= w->geometry().right() && g.top() <= w->geometry().bottom() &&
                g.bottom() >= w->y())
                right = std::min(right, g.x() - w->x() - 1);
        }
    }
    return right - r.left() + 1;
}

QString textOf(QWidget* w)
{
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return shown(b->text());
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    return {};
}

// Every captioned control of a window whose text does not fit, as "text (needs n, has m)". Controls that the design
// puts outside the window's client area (the quick-play group, the security frame) are not seen and not looked at.
std::string cut(QWidget* top)
{
    top->show();
    QStringList out;
    for (QWidget* w : top->findChildren<QWidget*>()) {
        if (!qobject_cast<QAbstractButton*>(w) && !qobject_cast<QLabel*>(w)) continue;
        if (!w->isVisibleTo(top) || !QRect(w->mapTo(top, QPoint(0, 0)), w->size()).intersects(top->rect())) continue;
        const QString text = textOf(w);
        if (text.trimmed().isEmpty()) continue;
        const int need = QFontMetrics(w->font()).horizontalAdvance(text);
        const int has = room(w, w->width());
        if (need > has) out << QStringLiteral("%1 (needs %2, has %3)").arg(text).arg(need).arg(has);
    }
    return out.join(QStringLiteral("; ")).toStdString();
}

class FaceTest : public StationTest {
protected:
    FaceTest() : previous_(QApplication::font()) { useControlFont(); }
    ~FaceTest() override { QApplication::setFont(previous_); }

private:
    QFont previous_;
};

TEST_F(FaceTest, TheFaceIsAnEightPointFaceThatIsInstalled)
{
    const QFont f = controlFont();
    EXPECT_EQ(f.pointSizeF(), 8.0);
    EXPECT_EQ(QFontInfo(f).family(), f.family());   // not a stand-in of the font matcher
}

TEST_F(FaceTest, StatusPanelsShowTheirLongestTextsWhole)
{
    frmMid& w = load(kPlain);
    w.Timer1_Timer();
    const QList<QLabel*> panels = w.Panel->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(panels.size(), 10);
    const int widths[] = {1440, 1440, 1440, 1540, 1440, 1700, 1440, 1440, 1440, 1440};
    for (int i = 0; i < 9; ++i) {
        QString text = panels[i]->text();
        ASSERT_FALSE(text.isEmpty()) << i + 1;
        if (i == 0) text = convert::timeText(QTime(22, 22, 22));   // the widest time of the day
        else if (text.endsWith(QLatin1String("True"))) text.replace(QLatin1String("True"), QLatin1String("False"));
        const int need = QFontMetrics(panels[i]->font()).horizontalAdvance(text);
        EXPECT_LE(need, room(panels[i], px(widths[i]))) << text.toStdString();
    }
}

TEST_F(FaceTest, ControlWindowCaptionsAndMenusFitTheDesign)
{
    frmMid& w = load(kPlain);
    EXPECT_EQ(cut(w.Picture1), "");
    // The menu bar's titles fit the design width of the window, so none goes into the overflow button.
    EXPECT_LE(w.menuBar()->sizeHint().width(), px(9600));
}

TEST_F(FaceTest, SystemSettingsCaptionsFit)
{
    load(kPlain);
    EXPECT_EQ(cut(&Forms::get<frmSettings>()), "");
}

TEST_F(FaceTest, PlaylistManagerCaptionsFit)
{
    load(kPlain);
    EXPECT_EQ(cut(&Forms::get<frmPlaylist>()), "");
}

} // namespace
