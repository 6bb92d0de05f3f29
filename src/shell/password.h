#pragma once
// The system settings password is kept as a salted, slow hash: "$pbkdf2-sha256$<rounds>$<salt>$<key>" (salt and key
// in base 64). A stored text without that prefix is a password written in the clear by an older version.
#include <QString>

namespace station::password {

inline const QString kPrefix = QStringLiteral("$pbkdf2-sha256$");
inline constexpr int kRounds = 60000;

// A new hash with a fresh random salt; two hashes of the same password differ.
QString hash(const QString& password, int rounds = kRounds);
bool isHash(const QString& stored);
// Whether answer is the password stored: a hash is checked; a clear value is compared exactly (letter case counts).
// A malformed hash matches nothing.
bool matches(const QString& stored, const QString& answer);

} // namespace station::password
