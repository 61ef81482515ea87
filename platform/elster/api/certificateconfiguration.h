#pragma once

#include <QString>

namespace ElsterAPI {

// The certificate a filing is signed with: the certificate file and the
// name the user gave it (KVO::ElsterSignatureList). Empty: the filing goes
// without certificate.
class CertificateConfiguration
{
public:
    CertificateConfiguration() = default;
    CertificateConfiguration(const QString& path, const QString& name) : m_path(path), m_name(name) {}

    bool isEmpty() const { return m_path.isEmpty(); }
    QString getPath() const { return m_path; }
    QString getName() const { return m_name; }

private:
    QString m_path;
    QString m_name;
};

} // namespace ElsterAPI
