#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// What a signed file of the local tax office carries beside its content: the
// signature with the signer's certificate (public part), and the transfer
// ticket and time the reception adds.
struct TaxOfficeSeal
{
    QByteArray signature;
    QJsonObject certificate;
    QString transferTicket;
    QString received;
};

// The JSON envelope of the files the program hands to the local tax office
// (taxofficesubmission.h, taxofficeobjection.h): UTF-8, at most kMaxFileBytes,
//
//   {"format": <name>, "version": <n>, <body key>: {...},
//    "digest": <hexadecimal SHA-256 of the body in compact JSON (keys
//               sorted, as Qt writes it)>,
//    "signature": {"algorithm": "Ed25519", "value": <base64 over the
//                  digest's text>, "certificate": {"idnr", "name", "publicKey"}},
//    "transferTicket": <text>, "received": <ISO time>}
//
// The signature is there when the file is signed; ticket and time once the
// reception took the file. Neither is in the digest.
class TaxOfficeEnvelope
{
public:
    static constexpr int kMaxFileBytes = 4 << 20;

    // The file's name and version and the German reasons a read gives.
    struct Layout
    {
        QString format;
        int version;
        QString bodyKey;
        QString tooLarge;
        QString foreign;
        QString altered;
    };

    explicit TaxOfficeEnvelope(const Layout& layout) : m_layout(layout) {}

    static QString digest(const QJsonObject& body);
    QByteArray write(const QJsonObject& body, const TaxOfficeSeal& seal) const;
    // Opens the envelope: checks size, format and version, hands the body to
    // readBody, which fills its fields and returns the body as they give it,
    // and checks that this is the body read and matches the digest (a field
    // added, changed or left out changes it). False with the German reason.
    template <typename ReadBody>
    bool read(const QByteArray& content, ReadBody readBody, TaxOfficeSeal* seal, QString* problem) const
    {
        QJsonObject root;
        if (!open(content, &root, problem))
            return false;
        const QJsonObject body = root.value(m_layout.bodyKey).toObject();
        return checkDigest(root, readBody(body), problem) && (readSeal(root, seal), true);
    }

private:
    bool open(const QByteArray& content, QJsonObject* root, QString* problem) const;
    bool checkDigest(const QJsonObject& root, const QJsonObject& reread, QString* problem) const;
    static void readSeal(const QJsonObject& root, TaxOfficeSeal* seal);

    Layout m_layout;
};
