/*
 * Creates and checks the stored form of the settings password. hash() derives a 32-byte
 * PBKDF2-SHA256 key from a fresh 16-byte salt and writes the rounds, salt and key after kPrefix.
 * matches() parses that text, derives again with the same salt and rounds, and compares without an
 * early exit. Text without the prefix is compared as clear text.
 */
#include "password.h"
#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace station::password {

namespace {

QByteArray derive(const QString& password, const QByteArray& salt, int rounds)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, rounds, 32);
}

// Compares in time that does not depend on where the first difference lies.
bool sameBytes(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    // The OR of all XORs is zero only when every byte matches; the loop always runs to the end.
    for (qsizetype i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

} // namespace

QString hash(const QString& password, int rounds)
{
    QByteArray salt(16, Qt::Uninitialized);
    // Salt bytes come from the operating system's random source.
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    return kPrefix + QString::number(rounds) + QLatin1Char('$') + QString::fromLatin1(salt.toBase64()) +
           QLatin1Char('$') + QString::fromLatin1(derive(password, salt, rounds).toBase64());
}

bool isHash(const QString& stored) { return stored.startsWith(kPrefix); }

bool matches(const QString& stored, const QString& answer)
{
    if (!isHash(stored)) return stored == answer;
    const QStringList parts = stored.mid(kPrefix.size()).split(QLatin1Char('$'));
    // For example, "60000$<salt>$<key>" splits into ["60000", salt, key]; any other count is
    // malformed.
    if (parts.size() != 3) return false;
    bool ok = false;
    const int rounds = parts[0].toInt(&ok);
    // Bounds the work a stored text can ask for: from 1 to 10 million rounds.
    if (!ok || rounds < 1 || rounds > 10'000'000) return false;
    const QByteArray salt = QByteArray::fromBase64(parts[1].toLatin1());
    const QByteArray key = QByteArray::fromBase64(parts[2].toLatin1());
    // 32 is the length derive() produces.
    if (salt.isEmpty() || key.size() != 32) return false;
    return sameBytes(derive(answer, salt, rounds), key);
}

} // namespace station::password
