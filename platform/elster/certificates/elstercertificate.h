#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>

// A certificate of the local tax office: an Ed25519 key pair issued for one
// identification number. The certificate file is the user's alone (0600),
// JSON in UTF-8:
//
//   {"format": "fenu-zertifikat", "version": 1,
//    "idnr": "41673011925",          the holder's identification number
//    "name": "Miriam Hoffmann",      the holder's name
//    "issued": <ISO time>,
//    "publicKey": <base64 of the 32-byte Ed25519 public key>,
//    "privateKey": <PEM "ENCRYPTED PRIVATE KEY": PKCS#8 PBES2, AES-256-CBC
//                   with a key derived from the PIN by scrypt; its salt and
//                   parameters are recorded in the PEM's algorithm>}
//
// A copied file costs a guesser the derivation per PIN tried: scrypt with
// kScryptCost, kScryptBlockSize and kScryptParallel (16 MiB and about a
// quarter of a second a try, bench/README.md). Files made before derive the
// key by PBKDF2 (2,048 rounds) and still open. A file's derivation is read
// before it is run and refused beyond kMaxPbkdf2Rounds, kMaxScryptMemory or
// kMaxScryptWork, so that a crafted file cannot make the program allocate
// or compute without end.
//
// The PIN never leaves the call that uses it: it is not stored, logged or
// shown, and its bytes are wiped after use. The tax office registers the
// public part (publicPart) under the identification number and takes only
// signatures of the registered key.
class ElsterCertificate
{
public:
    static const QString kFormat;
    static constexpr int kMinPinLength = 6;
    static constexpr int kMaxFileBytes = 64 * 1024;

    // The derivation of a new key: scrypt's N, r and p. It takes
    // 128 * r * N bytes (16 MiB); OpenSSL reads a PKCS#8 key with at most
    // 32 MiB.
    static constexpr quint64 kScryptCost = 1 << 14;
    static constexpr quint64 kScryptBlockSize = 8;
    static constexpr quint64 kScryptParallel = 4;
    // N and p of a key whose PIN is not what guards it (KeyCost::Low: the
    // office's test certificate, the key of a notice whose PIN the case
    // keeps beside it).
    static constexpr quint64 kScryptLowCost = 1 << 10;
    static constexpr quint64 kScryptLowParallel = 1;
    // What a file may ask for: the rounds of PBKDF2, scrypt's memory
    // (128 * r * (N + p) bytes) and its work (N * r * p, four times a new
    // key's).
    static constexpr quint64 kMaxPbkdf2Rounds = 600000;
    static constexpr quint64 kMaxScryptMemory = 32 * 1024 * 1024;
    static constexpr quint64 kMaxScryptWork = 4 * kScryptCost * kScryptBlockSize * kScryptParallel;

    enum class KeyCost { Standard, Low };

    // How the PIN protects the private key, as its file records it.
    struct KeyDerivation
    {
        enum Kind { Unknown, Pbkdf2, Scrypt };
        Kind kind = Unknown;
        quint64 rounds = 0;    // PBKDF2
        quint64 cost = 0;      // scrypt N
        quint64 blockSize = 0; // scrypt r
        quint64 parallel = 0;  // scrypt p

        // A known derivation within the bounds above.
        bool withinBounds() const;
    };

    QString idnr;
    QString name;
    QDateTime issued;
    QByteArray publicKey;     // raw, 32 bytes
    QByteArray encryptedKey;  // the PEM text

    // A new key pair for the holder, its private key locked with the PIN.
    // False with the German reason (a PIN too short, an identification
    // number that is not 11 digits).
    static bool create(const QString& idnr, const QString& name, const QString& pin, ElsterCertificate* certificate,
                       QString* problem, KeyCost cost = KeyCost::Standard);

    QByteArray toFileContent() const;
    // The private key's derivation (Unknown when its PEM does not read).
    KeyDerivation keyDerivation() const;

    // Reads a certificate file's content; false with the German reason (also
    // for a key derivation beyond the bounds).
    static bool fromFileContent(const QByteArray& content, ElsterCertificate* certificate, QString* problem);
    // Reads the certificate file at the path (a file the user chose).
    static bool readFile(const QString& path, ElsterCertificate* certificate, QString* problem);

    // The part the tax office registers and a signed submission names:
    // {"idnr", "name", "publicKey"}.
    QJsonObject publicPart() const;

    // Signs the data with the key the PIN unlocks; false with the German
    // reason for a wrong PIN or a damaged key.
    bool sign(const QByteArray& data, const QString& pin, QByteArray* signature, QString* problem) const;
    static bool verify(const QByteArray& publicKey, const QByteArray& data, const QByteArray& signature);

    // An identification number as the office takes it: 11 digits.
    static bool isIdNr(const QString& idnr);
};
