#pragma once

#include <QMap>
#include <QString>

#include <optional>

namespace KvoServices {

// The user's protected store of secrets (saved passwords), keyed by name.
// The program uses the desktop's Secret Service; when none is reachable
// nothing is stored and nothing is read, never a file in the clear. Tests
// install a store of their own.
class CredentialStore
{
public:
    virtual ~CredentialStore() = default;

    // Stores the secret under the key (an empty secret clears it); false
    // when no store took it.
    virtual bool write(const QString& key, const QString& secret) = 0;
    // The secret under the key; none when nothing is stored or no store is
    // reachable.
    virtual std::optional<QString> read(const QString& key) = 0;

    // The store in use: the installed one, else the Secret Service.
    static CredentialStore& current();
    // Replaces the store in use (no ownership); null brings back the Secret
    // Service. Returns the one installed before.
    static CredentialStore* install(CredentialStore* store);
};

// A store in memory, for tests and programs without a desktop session.
class MemoryCredentialStore : public CredentialStore
{
public:
    bool write(const QString& key, const QString& secret) override;
    std::optional<QString> read(const QString& key) override;

private:
    QMap<QString, QString> m_secrets;
};

} // namespace KvoServices
