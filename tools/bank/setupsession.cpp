#include "bank/setupsession.h"

#include "banking/iban.h"
#include "core/cloud/foldercloudstorage.h"

SetupSession::SetupSession()
    : SetupSession(FolderCloudStorage::defaultRoot(), BankingServiceFolder::defaultRoot(), BankFolder::defaultRoot())
{
}

SetupSession::SetupSession(const QString& storeRoot, const QString& serviceRoot, const QString& bankRoot)
    : m_store(storeRoot, FolderCloudStorage::defaultClientId())
    , m_service(serviceRoot, bankRoot)
{
}

QString SetupSession::login(const QString& userName, const QString& password)
{
    m_account = CloudAccount();
    m_registeredNow = false;
    if (userName.trimmed().isEmpty() || password.isEmpty())
        return QStringLiteral("Bitte Benutzername und Passwort eingeben.");
    const CloudResult login = m_store.login(userName, password);
    if (!login.error.isOk())
        return login.error.text();
    const CloudResult before = m_service.status(login.account);
    if (!before.error.isOk())
        return before.error.text();
    if (!before.finanzenStatus.isUsable()) {
        const CloudResult registered = m_service.registerAccount(login.account);
        if (!registered.error.isOk())
            return registered.error.text();
        m_registeredNow = true;
    }
    m_account = login.account;
    return QString();
}

QVector<BankConnection> SetupSession::connections(QString* error) const
{
    QVector<BankConnection> list;
    const CloudResult result = m_service.connections(m_account, list);
    if (error)
        *error = result.error.isOk() ? QString() : result.error.text();
    return list;
}

int SetupSession::tanNumberFor(const QString& iban, QString* reason) const
{
    reason->clear();
    if (!Iban::isValid(iban)) {
        *reason = QStringLiteral("Die IBAN ist nicht gültig.");
        return 0;
    }
    if (m_service.bank().accountByIban(iban).id.isEmpty()) {
        *reason = QStringLiteral("Zu dieser IBAN gibt es bei der Bank kein Konto.");
        return 0;
    }
    const int number = m_service.bank().nextTanNumber(iban);
    if (number == 0)
        *reason = QStringLiteral("Für dieses Konto ist keine TAN mehr frei.");
    return number;
}

QString SetupSession::connectAccount(const QString& iban, const QString& pin, int tanNumber, const QString& tan)
{
    if (!isLoggedIn())
        return QStringLiteral("Bitte zuerst anmelden.");
    BankFolder::Outcome bankOutcome;
    const CloudResult result = m_service.connectAccount(m_account, iban, pin, tanNumber, tan, bankOutcome);
    return result.error.isOk() ? QString() : result.error.text();
}

QString SetupSession::removeConnection(const QString& connectionId)
{
    const CloudResult result = m_service.removeConnection(m_account, connectionId);
    return result.error.isOk() ? QString() : result.error.text();
}
