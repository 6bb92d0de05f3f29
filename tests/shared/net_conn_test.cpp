/*
 * Tests CNetConn, which asks the platform afresh on every member call and names a kind of
 * connection from its flag bits. It also tests NetConnectivity, which decides connectivity from a
 * routing table and interface folders laid out like the kernel's proc and sys trees under a
 * temporary root. A query succeeds with the interface of the first usable default route, and it
 * reads the IPv4 table before the IPv6 one. A usable route is flagged up, is not on loopback, and
 * sits on an interface that is not down. In every offline case shown, the flags come back as 32,
 * the Offline kind, and the name comes back empty.
 */
#include "core/shared/net_conn.h"
#include "platform/desktop/net_connectivity.h"
#include "support/fake_platform.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace station;
using namespace station::testing;

// ConnTypeDevice checks bit 2 (LAN), then 1 (Modem), then 4 (Proxy), then 32 (Offline), and names
// the first one set. So 3 gives LAN because 2 beats 1, 5 gives Modem, 36 gives Proxy and 34 gives
// LAN. Flags with none of these bits, such as 0, 8 or 64, give an empty name.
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
    // Each member call is one query of the fake, so three calls count three.
    EXPECT_EQ(fake.fakeNet.queries, 3);

    fake.fakeNet.connected = false;
    fake.fakeNet.flags = connOffline;
    fake.fakeNet.name = "";
    EXPECT_FALSE(net.IsConnected());
    EXPECT_EQ(net.ConnType(), 32u);                     // the flags as the system left them
    EXPECT_EQ(CNetConn::ConnTypeDevice(net.ConnType()), "Offline");
    EXPECT_EQ(net.ConnName(), "");                       // an untouched name reads as ""
    net.HangUp();                                        // nothing to hang up; must not disturb anything
    // The counter rising to seven shows that the second round queried the fake again instead of
    // reusing the first answers.
    EXPECT_EQ(fake.fakeNet.queries, 7);
}

TEST(CNetConn, NameEndsAtItsTerminator)
{
    FakePlatform fake;
    // The fake name carries a NUL character; ConnName stops there and drops the rest.
    fake.fakeNet.name = QString("wlan0") + QChar(0) + QString("garbage");
    EXPECT_EQ(CNetConn().ConnName(), "wlan0");
}

namespace {

// A routing table and an interface folder as the kernel shows them, below roots of the test's own.
struct RouteFixture : ::testing::Test {
    // Each test gets a fresh temporary folder, and the proc and sys roots below it are handed to
    // NetConnectivity in place of the system's.
    QTemporaryDir dir;
    QString proc() const { return dir.filePath("proc"); }
    QString sys() const { return dir.filePath("sys"); }
    QString routeFile() const { return proc() + "/net/route"; }
    QString route6File() const { return proc() + "/net/ipv6_route"; }
    QString sysNet() const { return sys() + "/class/net"; }
    static void write(const QString& path, const QByteArray& text)
    {
        // Parent folders are made first because the kernel-like paths are several levels deep.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    void routes(const QStringList& lines)
    {
        // The first line is the kernel's column header, and the route lines follow it.
        QByteArray text = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
        for (const QString& l : lines) text += (l + "\n").toLatin1();
        write(routeFile(), text);
    }
    void routes6(const QStringList& lines)
    {
        QByteArray text;
        for (const QString& l : lines) text += (l + "\n").toLatin1();
        write(route6File(), text);
    }
    // operstate holds the interface state text, such as up, down or unknown.
    void iface(const QString& name, const char* state) { write(sysNet() + "/" + name + "/operstate", QByteArray(state) + "\n"); }
    // The interface flags and link type as the kernel gives them ("0x1003", "1").
    void ifaceKind(const QString& name, const char* flags, const char* type)
    {
        // A null argument leaves that file out, so the tests can cover an interface that shows no
        // flags or no type.
        if (flags) write(sysNet() + "/" + name + "/flags", QByteArray(flags) + "\n");
        if (type) write(sysNet() + "/" + name + "/type", QByteArray(type) + "\n");
    }
    static QString route(const char* ifname, const char* dest, const char* flags, const char* mask)
    {
        // The fields in order are interface, destination, a fixed gateway, flags, refcount, use,
        // metric 100, mask, MTU, window and IRTT, tab-separated as in the kernel's table.
        return QStringLiteral("%1\t%2\t0102A8C0\t%3\t0\t0\t100\t%4\t0\t0\t0").arg(ifname, dest, flags, mask);
    }
    // One line of the IPv6 table: destination and its prefix length, source, next hop, metric, references, use,
    // flags, interface.
    static QString route6(const char* ifname, const char* prefix, const char* flags,
                          const char* dest = "00000000000000000000000000000000")
    {
        return QStringLiteral("%1 %2 00000000000000000000000000000000 00 fe800000000000000000000000000001 00000400 "
                              "00000001 00000000 %3 %4")
            .arg(dest, prefix, flags, QString::fromLatin1(ifname).rightJustified(8));
    }
    // A fresh NetConnectivity for each query, so nothing carries over between cases.
    bool ask(quint32& flags, QString& name) { return NetConnectivity(proc(), sys()).query(flags, name); }
};

} // namespace

TEST_F(RouteFixture, UpInterfaceWithDefaultRouteIsLan)
{
    iface("eth0", "up");
    // The first line is a network route, not a default. The second is the default, with
    // destination and mask all zeros and flags 0003, which include the up bit that the "not up"
    // case (0002) lacks.
    routes({route("eth0", "0002A8C0", "0001", "00FFFFFF"), route("eth0", "00000000", "0003", "00000000")});
    NetConnectivity net(proc(), sys());
    quint32 flags = 0;
    QString name;
    EXPECT_TRUE(net.query(flags, name));
    // 2 is the same bit that ConnTypeDevice names LAN.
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
    // The same files are rewritten each round, so every case sees only its own table and states.
    // lo is written each time so that the loopback case has its interface.
    for (const auto& c : cases) {
        iface("eth0", c.state);
        iface("lo", "unknown");
        routes(c.table);
        NetConnectivity net(proc(), sys());
        quint32 flags = 0;
        // The name starts out non-empty so the test can see the query clear it.
        QString name = "x";
        EXPECT_FALSE(net.query(flags, name)) << c.what;
        EXPECT_EQ(flags, 32u) << c.what;
        EXPECT_EQ(name, "") << c.what;
    }
}

TEST_F(RouteFixture, MissingRouteFileIsOffline)
{
    // A proc root without net/route counts as no connection rather than an error.
    NetConnectivity net(dir.filePath("no-such-folder"), sys());
    quint32 flags = 0;
    QString name;
    EXPECT_FALSE(net.query(flags, name));
    EXPECT_EQ(flags, 32u);
}

TEST_F(RouteFixture, TheFirstUsableDefaultRouteNamesTheConnection)
{
    iface("eth0", "down");
    iface("tun0", "unknown");   // point-to-point links report "unknown" while they carry traffic
    // eth0's default route comes first but its interface is down, so the tun0 default, flagged up
    // on an unknown-state interface, is the one taken.
    routes({route("eth0", "00000000", "0003", "00000000"), route("tun0", "00000000", "0001", "00000000")});
    NetConnectivity net(proc(), sys());
    quint32 flags = 0;
    QString name;
    EXPECT_TRUE(net.query(flags, name));
    EXPECT_EQ(name, "tun0");
}

TEST_F(RouteFixture, AnIpv6DefaultRouteAloneIsAConnection)
{
    iface("eth0", "up");
    routes({route("eth0", "0002A8C0", "0001", "00FFFFFF")});   // IPv4: the local network only
    // Only the third IPv6 line is a usable default: the first has a non-zero prefix length, and
    // the second sits on loopback.
    routes6({route6("eth0", "40", "00000001", "fd000000000000000000000000000000"),
             route6("lo", "00", "00200200"),                   // the kernel's "unreachable" default on loopback
             route6("eth0", "00", "00450003")});
    quint32 flags = 0;
    QString name;
    EXPECT_TRUE(ask(flags, name));
    EXPECT_EQ(flags, 2u);
    EXPECT_EQ(name, "eth0");
}

TEST_F(RouteFixture, Ipv6OfflineCases)
{
    struct {
        const char* what;
        QStringList table;
        const char* state;
    } cases[] = {
        {"only a network route", {route6("eth0", "40", "00000001", "fd000000000000000000000000000000")}, "up"},
        {"default route on loopback", {route6("lo", "00", "00000001")}, "up"},
        {"unreachable default route", {route6("eth0", "00", "00000201")}, "up"},
        {"default route not up", {route6("eth0", "00", "00450002")}, "up"},
        {"interface down", {route6("eth0", "00", "00450003")}, "down"},
        {"junk lines", {"garbage", "00000000000000000000000000000000 zz"}, "up"},
    };
    for (const auto& c : cases) {
        iface("eth0", c.state);
        iface("lo", "unknown");
        // An empty IPv4 table leaves the IPv6 lines as the only source.
        routes({});
        routes6(c.table);
        quint32 flags = 0;
        QString name = "x";
        EXPECT_FALSE(ask(flags, name)) << c.what;
        EXPECT_EQ(flags, 32u) << c.what;
        EXPECT_EQ(name, "") << c.what;
    }
}

// IPv4 is asked first; its table is enough when it has a usable default route.
TEST_F(RouteFixture, TheIpv4DefaultRouteComesFirst)
{
    struct {
        const char* v4State;
        const char* name;
    } cases[] = {{"up", "eth0"}, {"down", "wlan0"}};
    // With eth0 up, its IPv4 default wins even though wlan0 has an IPv6 default. With eth0 down,
    // the query falls through to IPv6 and names wlan0.
    for (const auto& c : cases) {
        iface("eth0", c.v4State);
        iface("wlan0", "up");
        routes({route("eth0", "00000000", "0003", "00000000")});
        routes6({route6("wlan0", "00", "00450003")});
        quint32 flags = 0;
        QString name;
        EXPECT_TRUE(ask(flags, name)) << c.v4State;
        EXPECT_EQ(name, c.name) << c.v4State;
    }
}

// A point-to-point link is a modem connection; the flags say so, or the ppp link type where there are no flags.
TEST_F(RouteFixture, PointToPointLinksAreModems)
{
    struct {
        const char* ifname;
        const char* flags;   // nullptr: no such file
        const char* type;
        quint32 kind;
        const char* device;
    } cases[] = {
        {"eth0", "0x1003", "1", connLan, "LAN"},
        {"ppp0", "0x10d1", "512", connModem, "Modem"},
        {"wwan0", "0x1091", "65534", connModem, "Modem"},
        {"wg0", "0x91", "65534", connModem, "Modem"},
        {"tap0", "0x1003", "1", connLan, "LAN"},
        {"ppp1", nullptr, "512", connModem, "Modem"},
        {"eth1", nullptr, "1", connLan, "LAN"},
        {"eth2", nullptr, nullptr, connLan, "LAN"},
    };
    for (const auto& c : cases) {
        // Each interface is tried once with only an IPv4 default and once with only an IPv6
        // default, both pointing at it.
        for (bool v6 : {false, true}) {
            // The state unknown is accepted here, as for tun0 above.
            iface(c.ifname, "unknown");
            // In the flags file the 0x10 bit, IFF_POINTOPOINT in Linux, marks a modem: 0x10d1,
            // 0x1091 and 0x91 have it, while 0x1003 does not. Without a flags file the type
            // decides, 512 being the ppp link type. With neither file the interface counts as LAN.
            ifaceKind(c.ifname, c.flags, c.type);
            routes(v6 ? QStringList{} : QStringList{route(c.ifname, "00000000", "0001", "00000000")});
            routes6(v6 ? QStringList{route6(c.ifname, "00", "00000001")} : QStringList{});
            quint32 flags = 0;
            QString name;
            EXPECT_TRUE(ask(flags, name)) << c.ifname << v6;
            EXPECT_EQ(flags, c.kind) << c.ifname << v6;
            EXPECT_EQ(CNetConn::ConnTypeDevice(flags), c.device) << c.ifname << v6;
            EXPECT_EQ(name, c.ifname) << c.ifname << v6;
        }
    }
}

TEST_F(RouteFixture, MissingIpv6TableWithoutIpv4DefaultIsOffline)
{
    iface("eth0", "up");
    routes({route("eth0", "0002A8C0", "0001", "00FFFFFF")});
    quint32 flags = 0;
    QString name;
    // No ipv6_route file exists here, and with no IPv4 default the missing table gives offline
    // rather than an error.
    EXPECT_FALSE(ask(flags, name));
    EXPECT_EQ(flags, 32u);
}
