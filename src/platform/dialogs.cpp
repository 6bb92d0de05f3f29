/*
 * Filters notices so that each text about a subject reaches the operator once per day and episode,
 * echoing it on standard error before handing it to the platform's showNotice.
 */
#include "dialogs.h"
#include "platform.h"
#include <cstdio>

namespace station {

namespace {
// The day on the station's clock (the fake one in tests).
QDate today() { return Platform::installed() ? platform().clock().now().date() : QDate::currentDate(); }
} // namespace

void Dialogs::notice(const QString& text, const QString& subject, MsgIcon icon, const QString& title)
{
    const QDate day = today();
    // operator[] inserts an invalid date for a new subject or text, so its first notice always
    // passes.
    QDate& told = told_[subject][text];
    if (told.isValid() && told == day) return;
    told = day;
    const QString line = subject.isEmpty() ? QStringLiteral("%1: %2").arg(title, text)
                                           : QStringLiteral("%1: %2 (%3)").arg(title, text, subject);
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
    showNotice(text, subject, icon, title);
}

void Dialogs::noticeGood(const QString& subject) { told_.remove(subject); }

} // namespace station
