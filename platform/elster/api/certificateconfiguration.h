#pragma once

#include <QString>

namespace ElsterAPI {

// A certificate file with the PIN that unlocks it, for a filing made without
// asking (the developers' scripted test sends).
class CertificateMedium
{
public:
    CertificateMedium(const QString& path, const QString& pin) : m_path(path), m_pin(pin) {}
    QString getPath() const { return m_path; }
    QString getPin() const { return m_pin; }

private:
    QString m_path;
    QString m_pin;
};

// The certificate a filing is signed with: the certificate file and the
// name the user gave it (KVO::ElsterSignatureList). Empty: the filing goes
// without certificate.
class CertificateConfiguration
{
public:
    CertificateConfiguration() = default;
    CertificateConfiguration(const QString& path, const QString& name) : m_path(path), m_name(name) {}
    explicit CertificateConfiguration(const CertificateMedium& medium)
        : m_path(medium.getPath()), m_pin(medium.getPin()), m_hasPin(true)
    {
    }

    bool isEmpty() const { return m_path.isEmpty(); }
    QString getPath() const { return m_path; }
    QString getName() const { return m_name; }
    // A configuration over a medium brings its PIN; the others ask for it.
    bool hasPin() const { return m_hasPin; }
    QString getPin() const { return m_pin; }

private:
    QString m_path;
    QString m_name;
    QString m_pin;
    bool m_hasPin = false;
};

} // namespace ElsterAPI
