// The check marks of the menu follow the features' state when the operator clicks the entries themselves: Qt
// flips a checkable entry before its handler runs, and a switch that does nothing must not keep that flip.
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
};

// Every checkable entry of the menu.
const MarkCase kMarks[] = {
    {"mnuShowCrawlersAd", true, false},
    {"mnuShowVideoAd", false, false},    // not there yet: nothing to switch
    {"mnuShowFlashAd", true, false},
    {"mnuLeftsideAd", true, false},
    {"mnuShowLogo", true, false},
    {"mnuShowStiker", true, false},
    {"mnuShowClock", true, false},
    {"mnuShowWebFeed", false, false},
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
            EXPECT_EQ(a->isChecked(), c.afterFirst) << c.menu << (online ? " online" : " offline");
            a->trigger();
            EXPECT_EQ(a->isChecked(), c.afterSecond) << c.menu << (online ? " online" : " offline");
        }
        Forms::unloadAll();
    }
}

// A click with the mouse on the open menu, as the operator makes it.
TEST_F(StationTest, MouseClickOnAFeatureNotThereYetLeavesNoMark)
{
    frmMid& m = load(kPlain);
    fake.fakeNet.connected = false;
    for (const char* name : {"mnuShowVideoAd", "mnuShowWebFeed", "mnuShowCrawlersAd"}) {
        QAction* a = m.mnu(QString::fromLatin1(name));
        ASSERT_NE(a, nullptr) << name;
        auto* menu = qobject_cast<QMenu*>(a->parent());
        ASSERT_NE(menu, nullptr) << name;
        menu->popup(QPoint(10, 10));
        ASSERT_TRUE(menu->isVisible()) << name;
        const QRect at = menu->actionGeometry(a);
        ASSERT_TRUE(at.isValid()) << name;
        QTest::mouseClick(menu, Qt::LeftButton, {}, at.center());
        const bool expected = QString::fromLatin1(name) == QLatin1String("mnuShowCrawlersAd");
        EXPECT_EQ(a->isChecked(), expected) << name;
        menu->hide();
    }
    EXPECT_TRUE(m.m_CrawlerAd);
}

} // namespace
