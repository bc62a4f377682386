#include "quotation/db/Passwords.h"
#include "quotation/db/PasswordsInternal.h"
#include "platform/runtime/Runtime.h"
#include <sodium.h>

namespace {
bool fastHashing = false;

void InitSodium()
{
    static const int rc = sodium_init();
    if (rc < 0)
        throw rt::Error(7, QStringLiteral("Η βιβλιοθήκη κρυπτογράφησης δεν ξεκίνησε."));
}

// The old engine matched the password without regard to letter case; the
// hash is taken of the case-folded text so that a login typed in other
// capitals still matches.
QByteArray Folded(const QString& password)
{
    return password.toCaseFolded().toUtf8();
}
} // namespace

namespace Passwords {

QString Hash(const QString& password)
{
    InitSodium();
    const QByteArray clear = Folded(password);
    char out[crypto_pwhash_STRBYTES];
    const unsigned long long ops = fastHashing ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
    const size_t mem = fastHashing ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
    if (crypto_pwhash_str(out, clear.constData(), size_t(clear.size()), ops, mem) != 0)
        throw rt::Error(7, QStringLiteral("Δεν υπάρχει αρκετή μνήμη για τον κωδικό."));
    return QString::fromLatin1(out);
}

bool Verify(const QString& storedHash, const QString& password)
{
    InitSodium();
    const QByteArray stored = storedHash.toLatin1();
    if (stored.isEmpty() || stored.size() >= crypto_pwhash_STRBYTES)
        return false;
    const QByteArray clear = Folded(password);
    return crypto_pwhash_str_verify(stored.constData(), clear.constData(), size_t(clear.size())) == 0;
}

QString DeliveredAdminPassword()
{
    const QString fromSetting = rt::Trim(qEnvironmentVariable("TAVLORA_ADMIN_PASSWORD"));
    return fromSetting.isEmpty() ? QStringLiteral("admin") : fromSetting;
}

void SetFastHashingForTests(bool fast)
{
    fastHashing = fast;
}

} // namespace Passwords
