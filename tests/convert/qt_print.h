#pragma once
// Readable QString, QTime and QDate values in test failure messages.
#include <QDate>
#include <QString>
#include <QTime>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QTime& t, std::ostream* os) { *os << (t.isValid() ? t.toString(u"HH:mm:ss").toStdString() : "invalid time"); }
inline void PrintTo(const QDate& d, std::ostream* os) { *os << (d.isValid() ? d.toString(Qt::ISODate).toStdString() : "invalid date"); }
