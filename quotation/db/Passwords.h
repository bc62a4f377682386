#pragma once
// Passwords of the users database are kept as salted hashes, never in the
// clear.
#include <QString>

namespace Passwords {
// A salted hash of the password, as stored in kvdikos.kvdikos.
QString Hash(const QString& password);
// True when the password matches the stored hash. A stored text that is no
// hash costs one hash all the same.
bool Verify(const QString& storedHash, const QString& password);
// The work of one Verify, for a name without a stored hash: always false,
// so that the time a login takes does not tell which names exist.
bool VerifyNoUser(const QString& password);
// The administrator password the users database is delivered with: the
// setting TAVLORA_ADMIN_PASSWORD when set, else the documented default.
QString DeliveredAdminPassword();
}
