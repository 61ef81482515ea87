#include "core/crypto/passworddigest.h"

#include <QRandomGenerator>
#include <QStringList>

#include <openssl/evp.h>

namespace {

const QString kScheme = QStringLiteral("pbkdf2-sha256");
const QChar kSeparator('$');
// Iteration counts a digest may ask for: fewer would be weak, more would let
// a crafted case file stall the program.
constexpr int kMinIterations = 1000;
constexpr int kMaxIterations = 2000000;

int g_iterationsForTests = 0;

// libcrypto's PBKDF2 keeps the HMAC's padded key states from one round to
// the next; Qt's QPasswordDigestor sets the key up again in every round and
// takes about six times as long for a log-in.
QByteArray deriveKey(const QString& password, const QByteArray& salt, int iterations)
{
    const QByteArray secret = password.toUtf8();
    QByteArray key(PasswordDigest::kKeyBytes, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(secret.constData(), secret.size(), reinterpret_cast<const unsigned char*>(salt.constData()),
                          salt.size(), iterations, EVP_sha256(), key.size(), reinterpret_cast<unsigned char*>(key.data()))
        != 1)
        return QByteArray();
    return key;
}

bool decodeBase64(const QString& text, QByteArray* out)
{
    const auto result = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    *out = result.decoded;
    return result.decodingStatus == QByteArray::Base64DecodingStatus::Ok;
}

// Compares in time that depends only on the length, not on where the
// first difference lies.
bool equalInConstantTime(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (int i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return difference == 0;
}

} // namespace

QString PasswordDigest::makeDigest(const QString& password)
{
    return makeDigest(password, kIterations);
}

void PasswordDigest::setIterationsForTests(int iterations)
{
    g_iterationsForTests = iterations;
}

QString PasswordDigest::makeDigest(const QString& password, int iterations)
{
    if (g_iterationsForTests > 0)
        iterations = g_iterationsForTests;
    iterations = qBound(kMinIterations, iterations, kMaxIterations);
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), kSaltBytes / sizeof(quint32));
    const QByteArray key = deriveKey(password, salt, iterations);
    return QStringList{kScheme, QString::number(iterations), QString::fromLatin1(salt.toBase64()),
                       QString::fromLatin1(key.toBase64())}
        .join(kSeparator);
}

bool PasswordDigest::matches(const QString& digest, const QString& password)
{
    const QStringList parts = digest.split(kSeparator);
    if (parts.size() != 4 || parts.at(0) != kScheme)
        return false;
    bool ok = false;
    const int iterations = parts.at(1).toInt(&ok);
    QByteArray salt;
    QByteArray stored;
    if (!ok || iterations < kMinIterations || iterations > kMaxIterations || !decodeBase64(parts.at(2), &salt)
        || salt.isEmpty() || !decodeBase64(parts.at(3), &stored) || stored.size() != kKeyBytes)
        return false;
    return equalInConstantTime(deriveKey(password, salt, iterations), stored);
}
