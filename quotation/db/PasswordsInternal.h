#pragma once
// Tests hash with the library's smallest cost, to keep their run short.
// Hashes made so still verify: the cost is kept inside each hash.
namespace Passwords {
void SetFastHashingForTests(bool fast);
// How many verifications of the hash function ran (Verify, VerifyNoUser).
int HashesVerifiedForTests();
}
