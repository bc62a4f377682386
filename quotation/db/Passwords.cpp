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

namespace {
int hashesVerified = 0;

// One verification of the hash function, counted.
bool VerifiedHash(const QByteArray& stored, const QString& password)
{
    ++hashesVerified;
    const QByteArray clear = Folded(password);
    return crypto_pwhash_str_verify(stored.constData(), clear.constData(), size_t(clear.size())) == 0;
}

// A hash of a random text at the cost new hashes get, made once per cost.
const QByteArray& StandInHash()
{
    static QByteArray made[2];
    QByteArray& hash = made[fastHashing ? 1 : 0];
    if (hash.isEmpty()) {
        unsigned char random[16];
        randombytes_buf(random, sizeof random);
        hash = Hash(QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(random), sizeof random).toHex()))
                   .toLatin1();
    }
    return hash;
}
} // namespace

bool Verify(const QString& storedHash, const QString& password)
{
    InitSodium();
    const QByteArray stored = storedHash.toLatin1();
    if (stored.isEmpty() || stored.size() >= crypto_pwhash_STRBYTES) {
        VerifyNoUser(password);
        return false;
    }
    return VerifiedHash(stored, password);
}

bool VerifyNoUser(const QString& password)
{
    InitSodium();
    VerifiedHash(StandInHash(), password);
    return false;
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

int HashesVerifiedForTests()
{
    return hashesVerified;
}

} // namespace Passwords
