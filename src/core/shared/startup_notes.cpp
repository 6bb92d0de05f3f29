/*
 * Builds standard-error lines about start-up settings: startRowNote checks one row's stored text
 * against the form its kind expects, and settingsFileNote checks that the settings file exists,
 * opens and has at least one section header.
 */
#include "startup_notes.h"
#include "core/convert/convert.h"
#include "core/convert/value_notes.h"
#include <QFile>
#include <QFileInfo>

namespace station {

QString startRowNote(const StartRow& row)
{
    const QString where = QStringLiteral("[%1] %2").arg(row.section, row.key);
    // Comparison is exact: "true" or " 1" counts as unknown and gets a note.
    const bool known = row.kind == StartRow::TrueFalse ? row.value == QLatin1String("True") || row.value == QLatin1String("False")
                     : row.kind == StartRow::OneZero   ? row.value == QLatin1String("1") || row.value == QLatin1String("0")
                                                       : convert::wholeNumber(row.value).has_value();
    if (known) return {};
    const QString expected = row.kind == StartRow::TrueFalse ? QStringLiteral("\"True\" or \"False\"")
                           : row.kind == StartRow::OneZero   ? QStringLiteral("\"1\" or \"0\"")
                                                             : QStringLiteral("a number");
    return convert::valueNote(where, row.value, expected, row.outcome);
}

QString settingsFileNote(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists()) return QStringLiteral("%1 is missing: every row below reads as empty").arg(path);
    QFile f(path);
    if (!info.isFile() || !f.open(QIODevice::ReadOnly))
        return QStringLiteral("%1 cannot be read: every row below reads as empty").arg(path);
    // At most 64 MiB is read; a header beyond that is not seen.
    const QByteArray bytes = f.read(64 * 1024 * 1024);
    bool section = false;
    for (const QByteArray& line : bytes.split('\n')) {
        const QByteArray t = line.trimmed();
        // A trimmed line starting with "[" and holding "]" counts as a section; the first one ends
        // the search.
        if (t.startsWith('[') && t.contains(']')) {
            section = true;
            break;
        }
    }
    if (!section) return QStringLiteral("%1 holds no settings: every row below reads as empty").arg(path);
    return {};
}

} // namespace station
