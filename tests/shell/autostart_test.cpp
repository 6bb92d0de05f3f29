// The start-with-login entry the desktop service writes for "My App".
#include "platform/desktop/x11_autostart.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace station;

namespace {

// Gives an empty string when the file cannot be opened, so a missing entry makes every content
// check below fail.
QString readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

TEST(Autostart, EntryNamedForTheProgramIsRewrittenEachTime)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/autostart";
    ASSERT_TRUE(writeAutostartEntry(folder, QStringLiteral("My App"), QStringLiteral("/opt/one/Merivon")));
    ASSERT_TRUE(writeAutostartEntry(folder, QStringLiteral("My App"), QStringLiteral("/srv/two/Merivon")));
    const QString text = readAll(folder + "/My-App.desktop");
    EXPECT_TRUE(text.startsWith(QStringLiteral("[Desktop Entry]\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nName=My App\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nExec=\"/srv/two/Merivon\"\n")));
    EXPECT_FALSE(text.contains(QStringLiteral("/opt/one")));
}

TEST(Autostart, ExecQuotingKeepsThePathOnePath)
{
    struct {
        const char* path;
        const char* exec;
    } cases[] = {
        {"/a b/Merivon", "\"/a b/Merivon\""},
        {"/x/$(rm -rf ~)/M", "\"/x/\\\\$(rm -rf ~)/M\""},
        {"/x/`id`/M", "\"/x/\\\\`id\\\\`/M\""},
        {"/x/\"q\"/M", "\"/x/\\\\\"q\\\\\"/M\""},
        {"/x/100%/M", "\"/x/100%%/M\""},
        {"/x/back\\slash", "\"/x/back\\\\\\\\slash\""},
    };
    // The expected texts carry C++ escaping: "back\\slash" holds one backslash and must come out
    // as four, a "%" becomes "%%", and "$", "`" and a double quote each gain two backslashes.
    for (const auto& c : cases)
        EXPECT_EQ(desktopExecQuoted(QString::fromUtf8(c.path)), QString::fromUtf8(c.exec)) << c.path;
}

TEST(Autostart, PathWithALineBreakIsNotWritten)
{
    QTemporaryDir dir;
    // The embedded line break would add a second Exec line, so the whole write is refused and no
    // file is left behind.
    EXPECT_FALSE(writeAutostartEntry(dir.path(), QStringLiteral("My App"), QStringLiteral("/x\nExec=/bin/evil")));
    EXPECT_FALSE(QFile::exists(dir.path() + "/My-App.desktop"));
}

TEST(Autostart, FileNamesAndFolder)
{
    EXPECT_EQ(autostartFileName(QStringLiteral("My App")), QStringLiteral("My-App.desktop"));
    // Slashes become hyphens and "entry" is put in front, so the name holds no path separator.
    EXPECT_EQ(autostartFileName(QStringLiteral("../../etc/x")), QStringLiteral("..-..-etc-x.desktop").prepend("entry"));
    EXPECT_EQ(autostartFileName(QString()), QStringLiteral("entry.desktop"));
    // Saved so the variable can be restored. isNull tells an unset variable from one set to an
    // empty value.
    const QByteArray old = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", "/tmp/cfg-home");
    EXPECT_EQ(autostartFolder(), QStringLiteral("/tmp/cfg-home/autostart"));
    qputenv("XDG_CONFIG_HOME", "relative/dir");   // not absolute: ignored, as the base directory rules say
    EXPECT_TRUE(autostartFolder().endsWith(QStringLiteral("/.config/autostart")));
    if (old.isNull()) qunsetenv("XDG_CONFIG_HOME");
    else qputenv("XDG_CONFIG_HOME", old);
}

} // namespace
