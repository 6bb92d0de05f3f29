/*
 * Checks the time and date pickers: SetValue sets a value without raising Change, and an arrow key
 * on a section raises it once. The time picker drops milliseconds and shows twelve-hour text. Down
 * on the day section steps back one day, and SetFormat changes the shown text at once.
 */
#include "platform/qt/controls_pickers.h"
#include <QTest>
#include <gtest/gtest.h>

using namespace station;

TEST(Pickers, ValueFromCodeIsSilentOperatorEditRaisesChange)
{
    DTTimePicker tp;
    int changes = 0;
    tp.Change = [&] { ++changes; };
    tp.SetValue(QTime(21, 5, 7, 450));
    EXPECT_EQ(tp.Value(), QTime(21, 5, 7));
    EXPECT_EQ(tp.Format(), "hh:mm:ss AP");
    EXPECT_EQ(changes, 0);
    tp.setFocus();
    tp.setCurrentSection(QDateTimeEdit::HourSection);
    QTest::keyClick(&tp, Qt::Key_Up);
    EXPECT_EQ(tp.Value(), QTime(22, 5, 7));
    EXPECT_EQ(changes, 1);

    DTDatePicker dp;
    int dateChanges = 0;
    dp.Change = [&] { ++dateChanges; };
    dp.SetValue(QDate(2024, 12, 31));
    EXPECT_EQ(dp.Value(), QDate(2024, 12, 31));
    EXPECT_EQ(dateChanges, 0);
    dp.setCurrentSection(QDateTimeEdit::DaySection);
    QTest::keyClick(&dp, Qt::Key_Down);
    EXPECT_EQ(dp.Value(), QDate(2024, 12, 30));
    EXPECT_EQ(dateChanges, 1);
    dp.SetFormat("yyyy-MM-dd");
    EXPECT_EQ(dp.text(), "2024-12-30");
}
