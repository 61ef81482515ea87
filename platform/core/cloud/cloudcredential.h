#pragma once

#include <QString>

// Account passwords of the online storage are never kept: the storage keeps a
// salted PBKDF2-SHA256 digest in the text form
//   "pbkdf2-sha256$<iterations>$<salt, base64>$<key, base64>"
// and a login compares digests.
namespace CloudCredential {

QString makeDigest(const QString& password);
// Constant-time comparison; false for a malformed digest.
bool matches(const QString& digest, const QString& password);

} // namespace CloudCredential
