#include "core/shared/net_conn.h"
#include "platform/desktop/net_connectivity.h"
#include "support/fake_platform.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace station;
using namespace station::testing;

TEST(CNetConn, ConnTypeDeviceTakesTheFirstKindInOrder)
{
    struct {
        quint32 flags;
        const char* device;
    } cases[] = {
        {3, "LAN"}, {2, "LAN"}, {1, "Modem"}, {5, "Modem"}, {4, "Proxy"}, {36, "Proxy"},
        {32, "Offline"}, {34, "LAN"}, {0, ""}, {64, ""}, {8, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(CNetConn::ConnTypeDevice(c.flags), c.device) << c.flags;
}

TEST(CNetConn, EveryMemberAsksAfresh)
{
    FakePlatform fake;
    CNetConn net;
    EXPECT_TRUE(net.IsConnected());
    EXPECT_EQ(net.ConnType(), 2u);
    EXPECT_EQ(net.ConnName(), "eth0");
    EXPECT_EQ(fake.fakeNet.queries, 3);

    fake.fakeNet.connected = false;
    fake.fakeNet.flags = connOffline;
    fake.fakeNet.name = "";
    EXPECT_FALSE(net.IsConnected());
    EXPECT_EQ(net.ConnType(), 32u);                     // the flags as the system left them
    EXPECT_EQ(CNetConn::ConnTypeDevice(net.ConnType()), "Offline");
    EXPECT_EQ(net.ConnName(), "");                       // an untouched name reads as ""
    net.HangUp();                                        // nothing to hang up; must not disturb anything
    EXPECT_EQ(fake.fakeNet.queries, 7);
}

TEST(CNetConn, NameEndsAtItsTerminator)
{
    FakePlatform fake;
    fake.fakeNet.name = QString("wlan0") + QChar(0) + QString("garbage");
    EXPECT_EQ(CNetConn().ConnName(), "wlan0");
}

namespace {

// A routing table and an interface folder as the kernel shows them.
struct RouteFixture : ::testing::Test {
    QTemporaryDir dir;
    QString routeFile() const { return dir.filePath("route"); }
    QString sysNet() const { return dir.filePath("net"); }
    void routes(const QStringList& lines)
    {
        QFile f(routeFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n");
        for (const QString& l : lines) f.write((l + "\n").toLatin1());
    }
    void iface(const QString& name, const char* state)
    {
        QDir().mkpath(sysNet() + "/" + name);
        QFile f(sysNet() + "/" + name + "/operstate");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(state);
        f.write("\n");
    }
    static QString route(const char* ifname, const char* dest, const char* flags, const char* mask)
    {
        return QStringLiteral("%1\t%2\t0102A8C0\t%3\t0\t0\t100\t%4\t0\t0\t0").arg(ifname, dest, flags, mask);
    }
};

} // namespace

TEST_F(RouteFixture, UpInterfaceWithDefaultRouteIsLan)
{
    iface("eth0", "up");
    routes({route("eth0", "0002A8C0", "0001", "00FFFFFF"), route("eth0", "00000000", "0003", "00000000")});
    NetConnectivity net(routeFile(), sysNet());
    quint32 flags = 0;
    QString name;
    EXPECT_TRUE(net.query(flags, name));
    EXPECT_EQ(flags, 2u);
    EXPECT_EQ(name, "eth0");
}

TEST_F(RouteFixture, OfflineCases)
{
    struct {
        const char* what;
        QStringList table;
        const char* state;
    } cases[] = {
        {"interface down", {route("eth0", "00000000", "0003", "00000000")}, "down"},
        {"loopback only", {route("lo", "00000000", "0001", "00000000")}, "unknown"},
        {"no default route", {route("eth0", "0002A8C0", "0001", "00FFFFFF")}, "up"},
        {"default route not up", {route("eth0", "00000000", "0002", "00000000")}, "up"},
        {"empty table", {}, "up"},
        {"junk lines", {"garbage", "eth0 zz"}, "up"},
    };
    for (const auto& c : cases) {
        iface("eth0", c.state);
        iface("lo", "unknown");
        routes(c.table);
        NetConnectivity net(routeFile(), sysNet());
        quint32 flags = 0;
        QString name = "x";
        EXPECT_FALSE(net.query(flags, name)) << c.what;
        EXPECT_EQ(flags, 32u) << c.what;
        EXPECT_EQ(name, "") << c.what;
    }
}

TEST_F(RouteFixture, MissingRouteFileIsOffline)
{
    NetConnectivity net(dir.filePath("no-such-file"), sysNet());
    quint32 flags = 0;
    QString name;
    EXPECT_FALSE(net.query(flags, name));
    EXPECT_EQ(flags, 32u);
}

TEST_F(RouteFixture, TheFirstUsableDefaultRouteNamesTheConnection)
{
    iface("eth0", "down");
    iface("tun0", "unknown");   // point-to-point links report "unknown" while they carry traffic
    routes({route("eth0", "00000000", "0003", "00000000"), route("tun0", "00000000", "0001", "00000000")});
    NetConnectivity net(routeFile(), sysNet());
    quint32 flags = 0;
    QString name;
    EXPECT_TRUE(net.query(flags, name));
    EXPECT_EQ(name, "tun0");
}
