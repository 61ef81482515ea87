#pragma once

#include <QByteArray>
#include <QString>

namespace ElsterAPI {

// The key pair the tax office makes for a filing that asks for the notice
// electronically: the notice PIN unlocks the private key (our certificate
// format, elstercertificate.h, for the holder), the public key file is its
// public part ({"idnr", "name", "publicKey"}). The files lie at the paths
// (the user's alone) and their contents are kept here too. Empty when the
// filing did not ask for the notice.
class SteuerbescheidKey
{
public:
    SteuerbescheidKey() = default;
    SteuerbescheidKey(const QString& pin, const QByteArray& privateKey, const QString& privatePath,
                      const QByteArray& publicKey, const QString& publicPath)
        : m_pin(pin), m_privateKey(privateKey), m_privatePath(privatePath), m_publicKey(publicKey),
          m_publicPath(publicPath)
    {
    }

    bool isEmpty() const { return m_privateKey.isEmpty() && m_publicKey.isEmpty(); }
    QString getPIN() const { return m_pin; }
    QByteArray getPrivateKeyFileData() const { return m_privateKey; }
    QString getPrivateKeyPath() const { return m_privatePath; }
    QByteArray getPublicKeyFileData() const { return m_publicKey; }
    QString getPublicKeyPath() const { return m_publicPath; }

private:
    QString m_pin;
    QByteArray m_privateKey;
    QString m_privatePath;
    QByteArray m_publicKey;
    QString m_publicPath;
};

// A PDF the e-filing wrote for one return: its file and the name it is shown
// under.
class PreviewResponseData
{
public:
    PreviewResponseData() = default;
    PreviewResponseData(const QString& pdfPath, const QString& displayName)
        : m_pdfPath(pdfPath), m_displayName(displayName)
    {
    }
    QString getPDFPath() const { return m_pdfPath; }
    QString getPDFDisplayName() const { return m_displayName; }

private:
    QString m_pdfPath;
    QString m_displayName;
};

// The reception's answer to one filed return: the transfer ticket, the
// return as filed as a PDF (its file and display name) and, when the filing
// asked for the notice electronically, the notice key pair.
class SendingResponseData : public PreviewResponseData
{
public:
    SendingResponseData() = default;
    SendingResponseData(const QString& ticket, const QString& pdfPath, const QString& displayName,
                        const SteuerbescheidKey& key)
        : PreviewResponseData(pdfPath, displayName), m_ticket(ticket), m_key(key)
    {
    }
    QString getTransferTicket() const { return m_ticket; }
    SteuerbescheidKey getSteuerbescheidKey() const { return m_key; }

private:
    QString m_ticket;
    SteuerbescheidKey m_key;
};

} // namespace ElsterAPI
