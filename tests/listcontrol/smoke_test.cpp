/*
 * Checks that a 200 by 100 list with ten items shows four rows and the vertical bar, with the
 * first item current.
 */
#include "list_fixture.h"

using namespace station;
using namespace station::testing;

TEST_F(ListFixture, Smoke)
{
    make(200, 100);
    fill(10);
    EXPECT_EQ(box->ListCount(), 10);
    EXPECT_EQ(box->VisibleRows(), 4);
    EXPECT_EQ(box->clientRect().height(), 100);
    EXPECT_TRUE(box->scrollBars().barShown(1));
    EXPECT_EQ(box->ListIndex(), 0);
    EXPECT_EQ(box->Text(), "Item 0");
}
