#include "x11_autostart.h"
#include <QDir>
#include <QSaveFile>

namespace station {

QString autostartFolder()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base)) base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/autostart");
}

QString autostartFileName(const QString& name)
{
    QString out;
    for (QChar c : name) {
        const bool plain = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                           (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                           (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') ||
                           c == QLatin1Char('_') || c == QLatin1Char('-');
        out += plain ? c : QLatin1Char('-');
    }
    if (out.isEmpty() || out.startsWith(QLatin1Char('.'))) out.prepend(QStringLiteral("entry"));
    return out + QStringLiteral(".desktop");
}

QString desktopExecQuoted(const QString& program)
{
    // Inside double quotes the desktop entry format wants ", `, $ and \ escaped by a back-slash; the key value
    // itself then escapes every back-slash once more, and a field code starts with %, so % is doubled.
    QString quoted;
    for (QChar c : program) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

bool writeAutostartEntry(const QString& folder, const QString& name, const QString& program)
{
    // A line break cannot be written into a key's value: such a path is not started at login.
    if (program.isEmpty() || program.contains(QLatin1Char('\n')) || program.contains(QLatin1Char('\r'))) return false;
    if (!QDir().mkpath(folder)) return false;
    QString oneLineName = name;
    oneLineName.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    QSaveFile f(folder + QLatin1Char('/') + autostartFileName(name));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const QString text = QStringLiteral("[Desktop Entry]\nType=Application\nName=") + oneLineName +
                         QStringLiteral("\nExec=") + desktopExecQuoted(program) +
                         QStringLiteral("\nTerminal=false\nX-GNOME-Autostart-enabled=true\n");
    f.write(text.toUtf8());
    return f.commit();
}

} // namespace station
