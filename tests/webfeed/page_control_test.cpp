// The web page control Pre: offline from creation, no scroll bars on loaded documents, the oversized browser, the
// property bag.
#include "support/fake_platform.h"
#include "webfeed/page_control.h"
#include <QTest>
#include <gtest/gtest.h>

namespace station::testing {
namespace {

// A new control's browser starts offline. Navigate passes the address on unchanged, and the body's
// scroll attribute is set only once the load completes.
TEST(PageControl, OfflineAndNoScrollBars)
{
    FakePlatform fake;
    Pre pre;
    // The cast holds only because the fake platform, built first, gives Pre a FakeBrowser.
    auto& b = static_cast<FakeBrowser&>(*pre.Web);
    EXPECT_TRUE(b.offline());
    pre.Navigate(QStringLiteral("file:///tmp/a.html"), 2, QStringLiteral("_self"));
    EXPECT_EQ(b.navigations, QStringList{QStringLiteral("file:///tmp/a.html")});
    // Only a completed load lets the control reach the document body, so the check has to come
    // after this call.
    b.completeLoad();
    EXPECT_EQ(b.body.value(QStringLiteral("scroll")), QStringLiteral("no"));
}

// The host picture fills the control, while the browser view spills past it on every side so that
// its frame stays hidden.
TEST(PageControl, TheBrowserOverhangsTheHost)
{
    FakePlatform fake;
    Pre pre;
    pre.resize(300, 200);
    pre.show();
    EXPECT_EQ(pre.picWeb->geometry(), QRect(0, 0, 300, 200));
    // -20 twips is -1 pixel; 200 and 250 twips more are 13 and 17 pixels.
    EXPECT_EQ(pre.Web->view()->geometry(), QRect(-1, -1, 313, 217));
    EXPECT_TRUE(static_cast<FakeBrowser&>(*pre.Web).silent);
}

// Writing a property back stores it only when it differs from its default.
TEST(PageControl, PropertyBagKeepsOnlyWhatDiffersFromTheDefaults)
{
    FakePlatform fake;
    Pre pre;
    // A new control counts as unchanged and writes an empty bag.
    EXPECT_FALSE(pre.propertiesChanged());
    EXPECT_TRUE(pre.WriteProperties().isEmpty());
    pre.SetBackColor(Qt::red);
    pre.SetBorderStyle(0);
    EXPECT_TRUE(pre.propertiesChanged());
    const QVariantMap bag = pre.WriteProperties();
    // QVariantMap keeps its keys sorted, so this order holds whatever order the setters ran in.
    EXPECT_EQ(bag.keys(), (QStringList{QStringLiteral("BackColor"), QStringLiteral("BorderStyle")}));

    Pre other;
    // Properties missing from the bag keep their defaults, as the ForeColor and Enabled checks
    // show.
    other.ReadProperties(bag);
    EXPECT_EQ(other.BackColor(), QColor(Qt::red));
    EXPECT_EQ(other.ForeColor(), Pre::defaultForeColor());
    EXPECT_EQ(other.BorderStyle(), 0);
    EXPECT_TRUE(other.Enabled());
}

TEST(PageControl, MouseEventsAndThePressedHost)
{
    FakePlatform fake;
    Pre pre;
    pre.resize(300, 200);
    pre.show();
    pre.picWeb->setAttribute(Qt::WA_TransparentForMouseEvents);   // presses on the control itself
    QList<int> downs;
    int clicks = 0;
    QObject::connect(&pre, &Pre::MouseDown, [&](int button, int, double, double) { downs << button; });
    QObject::connect(&pre, &Pre::Click, [&] { ++clicks; });
    QTest::mousePress(&pre, Qt::RightButton, {}, QPoint(10, 10));
    // The host's "pressed" property is 1 while the button is held and goes back to 0 on release.
    EXPECT_EQ(pre.picWeb->property("pressed").toInt(), 1);
    QTest::mouseRelease(&pre, Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_EQ(pre.picWeb->property("pressed").toInt(), 0);
    // The right button is reported as 2. Its press and release also count as a Click.
    EXPECT_EQ(downs, QList<int>{2});
    EXPECT_EQ(clicks, 1);
}

} // namespace
} // namespace station::testing
