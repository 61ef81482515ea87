#pragma once

#include <QString>

// Passwords are never kept: cases (property "FallPasswort") and the online
// store's accounts keep a salted PBKDF2-SHA256 digest in the text form
//   "pbkdf2-sha256$<iterations>$<salt, base64>$<derived key, base64>"
// and a password is checked by deriving the key again with the stored salt
// and iteration count.
class PasswordDigest
{
public:
    static constexpr int kIterations = 200000;
    static constexpr int kSaltBytes = 16;
    static constexpr int kKeyBytes = 32;

    // A digest with a fresh random salt.
    static QString makeDigest(const QString& password);
    // The same with fewer iterations, for random single-use codes that are
    // checked one at a time (at least the minimum that matches accepts).
    static QString makeDigest(const QString& password, int iterations);
    // Whether the password fits the digest; false for a malformed digest.
    static bool matches(const QString& digest, const QString& password);

    // Tests make every digest with this count instead of the one asked for
    // (0: back to that); a digest records its count, so it still verifies
    // either way.
    static void setIterationsForTests(int iterations);
};
