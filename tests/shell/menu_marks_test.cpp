// The check marks of the menu follow the features' state when the operator clicks the entries themselves: Qt
// flips a checkable entry before its handler runs, and a switch that does nothing must not keep that flip.
#include "shell/feature_switches.h"
#include "station_fixture.h"
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTest>

using namespace station;
using namespace station::testing;

namespace {

struct MarkCase {
    const char* menu;
    bool afterFirst, afterSecond;   // the mark after one click and after a second one
    bool internet = false;          // offline the switch only shows its message: the mark stays off
};

// Every checkable entry of the menu.
const MarkCase kMarks[] = {
    {"mnuShowCrawlersAd", true, false},
    {"mnuShowVideoAd", true, false},
    {"mnuShowFlashAd", true, false},
    {"mnuLeftsideAd", true, false},
    {"mnuShowLogo", true, false},
    {"mnuShowStiker", true, false},
    {"mnuShowClock", true, false},
    {"mnuShowWebFeed", true, false, true},
    {"mnuBreakingNewsShow", true, false},
    {"mnuOutputWindow", true, false},
    {"mnuMonitor2", true, false},
    {"mnuMasking", true, false},
};

QSet<QString> checkableEntries(const frmMid& m)
{
    QSet<QString> names;
    for (const QAction* a : m.menuBar()->findChildren<QAction*>())
        if (a->isCheckable()) names.insert(a->objectName());
    return names;
}

TEST_F(StationTest, EveryCheckableEntryIsInTheTable)
{
    frmMid& m = load(kPlain);
    QSet<QString> table;
    for (const MarkCase& c : kMarks) table.insert(QString::fromLatin1(c.menu));
    EXPECT_EQ(checkableEntries(m), table);
}

TEST_F(StationTest, TriggeredEntriesShowTheFeaturesState)
{
    for (bool online : {true, false}) {
        frmMid& m = load(kPlain);
        fake.fakeNet.connected = online;
        for (const MarkCase& c : kMarks) {
            QAction* a = m.mnu(QString::fromLatin1(c.menu));
            ASSERT_NE(a, nullptr) << c.menu;
            a->trigger();
            const bool asked = c.internet && !online;
            EXPECT_EQ(a->isChecked(), c.afterFirst && !asked) << c.menu << (online ? " online" : " offline");
            a->trigger();
            EXPECT_EQ(a->isChecked(), c.afterSecond && !asked) << c.menu << (online ? " online" : " offline");
        }
        Forms::unloadAll();
    }
}

// A click with the mouse on the open menu, as the operator makes it.
// A real click on the menu: the mark shows the feature's state afterwards, whatever the feature did with the click
// (switched on, refused offline, or not there yet).
TEST_F(StationTest, MouseClickLeavesTheFeaturesStateAsTheMark)
{
    frmMid& m = load(kPlain);
    fake.fakeNet.connected = false;
    for (const char* name : {"mnuShowVideoAd", "mnuShowWebFeed", "mnuShowCrawlersAd", "mnuShowFlashAd", "mnuLeftsideAd"}) {
        QAction* a = m.mnu(QString::fromLatin1(name));
        ASSERT_NE(a, nullptr) << name;
        const FeatureSwitch* s = findSwitch(QString::fromLatin1(name));
        ASSERT_NE(s, nullptr) << name;
        auto* menu = qobject_cast<QMenu*>(a->parent());
        ASSERT_NE(menu, nullptr) << name;
        menu->popup(QPoint(10, 10));
        ASSERT_TRUE(menu->isVisible()) << name;
        const QRect at = menu->actionGeometry(a);
        ASSERT_TRUE(at.isValid()) << name;
        QTest::mouseClick(menu, Qt::LeftButton, {}, at.center());
        EXPECT_EQ(a->isChecked(), s->flag(m)) << name;
        menu->hide();
    }
    EXPECT_TRUE(m.m_CrawlerAd);
    EXPECT_FALSE(m.m_WebFeed) << "offline, the web feed refuses";
    EXPECT_FALSE(m.mnu("mnuShowWebFeed")->isChecked());
}

} // namespace
