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
//    "privateKey": <PEM "ENCRYPTED PRIVATE KEY": PKCS#8, AES-256-CBC with a
//                   key derived from the PIN (PBKDF2)>}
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

    QString idnr;
    QString name;
    QDateTime issued;
    QByteArray publicKey;     // raw, 32 bytes
    QByteArray encryptedKey;  // the PEM text

    // A new key pair for the holder, its private key locked with the PIN.
    // False with the German reason (a PIN too short, an identification
    // number that is not 11 digits).
    static bool create(const QString& idnr, const QString& name, const QString& pin, ElsterCertificate* certificate,
                       QString* problem);

    QByteArray toFileContent() const;
    // Reads a certificate file's content; false with the German reason.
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
