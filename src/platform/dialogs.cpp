#include "dialogs.h"
#include <cstdio>

namespace station {

void Dialogs::notice(const QString& text, const QString& subject, MsgIcon icon, const QString& title)
{
    const QString key = subject + QChar(0) + text;
    if (noticed_.contains(key)) return;
    noticed_.insert(key);
    const QString line = subject.isEmpty() ? QStringLiteral("%1: %2").arg(title, text)
                                           : QStringLiteral("%1: %2 (%3)").arg(title, text, subject);
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
    showNotice(text, subject, icon, title);
}

} // namespace station
