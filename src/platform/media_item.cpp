/*
 * Checks an item before it is opened: a text that starts with a URL scheme passes as a stream, and
 * anything else is taken as a local path and statted to find why it can never play.
 */
#include "media_item.h"
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace station {

bool isStreamUrl(const QString& url)
{
    // scheme = letter *( letter / digit / "+" / "-" / "." ), then "://"
    const qsizetype colon = url.indexOf(QLatin1String("://"));
    // A result below 1 covers both cases: no "://" at all gives -1, and an empty scheme such as
    // "://x" gives 0.
    if (colon < 1) return false;
    if (!url.at(0).isLetter() || url.at(0).unicode() > 127) return false;
    for (qsizetype i = 1; i < colon; ++i) {
        const QChar c = url.at(i);
        if (c.unicode() > 127) return false;
        if (!c.isLetterOrNumber() && c != QLatin1Char('+') && c != QLatin1Char('-') && c != QLatin1Char('.')) return false;
    }
    return true;
}

QString whyUnplayable(const QString& url)
{
    if (url.contains(QChar(0))) return QStringLiteral("the name holds a NUL character");
    if (isStreamUrl(url)) return {};
    const QByteArray path = QFile::encodeName(url);
    struct stat st {};
    // stat follows symbolic links, so a link to a readable regular file passes; the errno text
    // gives the reason, e.g. "No such file or directory".
    if (::stat(path.constData(), &st) != 0) return QString::fromLocal8Bit(std::strerror(errno));
    if (S_ISDIR(st.st_mode)) return QStringLiteral("a folder is no programme");
    if (!S_ISREG(st.st_mode)) return QStringLiteral("not a regular file");
    if (st.st_size == 0) return QStringLiteral("the file is empty");
    if (::access(path.constData(), R_OK) != 0) return QString::fromLocal8Bit(std::strerror(errno));
    return {};
}

} // namespace station
