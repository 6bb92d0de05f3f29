/*
 * Checks the events of a Slider with a range of 0 to 100: Change when the value moves, Scroll
 * while dragging, and MouseUp then Click on release. Each event is logged with the value at that
 * moment, so a test can compare the exact sequence. handleCentre asks the current style where the
 * handle is drawn, so presses land on it under any style.
 */
#include "platform/qt/controls_slider.h"
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <gtest/gtest.h>

using namespace station;

namespace {

struct SliderFixture : ::testing::Test {
    Slider sld;
    QStringList events;

    void SetUp() override
    {
        sld.SetMin(0);
        sld.SetMax(100);
        sld.SetValue(0);
        sld.Change = [this] { events << "change " + QString::number(sld.Value()); };
        sld.Scroll = [this] { events << "scroll " + QString::number(sld.Value()); };
        sld.MouseUp = [this] { events << "up"; };
        sld.Click = [this] { events << "click"; };
        sld.resize(300, 40);
        sld.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&sld));
    }
    QPoint handleCentre()
    {
        QStyleOptionSlider opt;
        opt.initFrom(&sld);
        opt.orientation = sld.orientation();
        opt.minimum = sld.minimum();
        opt.maximum = sld.maximum();
        opt.sliderPosition = sld.sliderPosition();
        opt.sliderValue = sld.value();
        opt.tickPosition = sld.tickPosition();
        return sld.style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, &sld).center();
    }
};

} // namespace

// Setting 40 a second time logs nothing: Change follows a real move, not each call.
TEST_F(SliderFixture, ValueSetFromCodeRaisesChangeOnlyWhenItMoves)
{
    sld.SetValue(40);
    sld.SetValue(40);
    sld.SetValue(500);   // kept within the range
    EXPECT_EQ(events, (QStringList{"change 40", "change 100"}));
    sld.SetMax(60);      // a lower maximum pulls the value with it
    EXPECT_EQ(sld.Value(), 60);
    EXPECT_EQ(events.last(), "change 60");
}

// A drag logs at least two scrolls, then one change carrying the final value, then up and click,
// in that order.
TEST_F(SliderFixture, DragScrollsThenChangesOnceOnRelease)
{
    const QPoint from = handleCentre();
    QTest::mousePress(&sld, Qt::LeftButton, {}, from);
    QTest::mouseMove(&sld, from + QPoint(60, 0));
    QTest::mouseMove(&sld, from + QPoint(120, 0));
    QTest::mouseRelease(&sld, Qt::LeftButton, {}, from + QPoint(120, 0));
    ASSERT_GE(events.size(), 5);
    EXPECT_TRUE(events[0].startsWith("scroll"));
    EXPECT_TRUE(events[1].startsWith("scroll"));
    const QStringList tail = events.mid(events.size() - 3);
    EXPECT_EQ(tail, (QStringList{"change " + QString::number(sld.Value()), "up", "click"}));
    EXPECT_GT(sld.Value(), 0);
}

// A press and release on the handle moves nothing, so only up and click are logged.
TEST_F(SliderFixture, ClickOnTheHandleWithoutMovingIsNoChange)
{
    QTest::mouseClick(&sld, Qt::LeftButton, {}, handleCentre());
    EXPECT_EQ(events, (QStringList{"up", "click"}));
}

TEST_F(SliderFixture, KeysChangeTheValue)
{
    sld.setFocus();
    QTest::keyClick(&sld, Qt::Key_Right);
    EXPECT_EQ(events, (QStringList{"change 1"}));
}
