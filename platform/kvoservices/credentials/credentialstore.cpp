#include "kvoservices/credentials/credentialstore.h"


#include <QEventLoop>
#include <qt5keychain/keychain.h>

namespace KvoServices {

namespace {

// The program's service name in the Secret Service.
const QString kService = QStringLiteral("fenu");

// Runs a keychain job to its end; the Secret Service answers over D-Bus, so
// the job needs a local event loop.
void runJob(QKeychain::Job& job)
{
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

class SecretServiceStore : public CredentialStore
{
public:
    bool write(const QString& key, const QString& secret) override
    {
        if (secret.isEmpty()) {
            QKeychain::DeletePasswordJob job(kService);
            job.setKey(key);
            runJob(job);
            return job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound;
        }
        QKeychain::WritePasswordJob job(kService);
        job.setKey(key);
        job.setTextData(secret);
        runJob(job);
        return job.error() == QKeychain::NoError;
    }

    std::optional<QString> read(const QString& key) override
    {
        QKeychain::ReadPasswordJob job(kService);
        job.setKey(key);
        runJob(job);
        if (job.error() != QKeychain::NoError)
            return std::nullopt;
        return job.textData();
    }
};

CredentialStore* installed = nullptr;

} // namespace

CredentialStore& CredentialStore::current()
{
    static SecretServiceStore secretService;
    return installed ? *installed : secretService;
}

CredentialStore* CredentialStore::install(CredentialStore* store)
{
    CredentialStore* previous = installed;
    installed = store;
    return previous;
}

bool MemoryCredentialStore::write(const QString& key, const QString& secret)
{
    if (secret.isEmpty())
        m_secrets.remove(key);
    else
        m_secrets.insert(key, secret);
    return true;
}

std::optional<QString> MemoryCredentialStore::read(const QString& key)
{
    const auto it = m_secrets.constFind(key);
    if (it == m_secrets.constEnd())
        return std::nullopt;
    return *it;
}

} // namespace KvoServices
