#include "banking/folderbankingservice.h"

#include "banking/bookingjson.h"
#include "base/files/userfile.h"
#include "base/log/vnlog.h"
#include "core/files/filenamehelper.h"

#include <QDir>
#include <QJsonDocument>
#include <QTimer>


namespace {

using Error = vnCloudAccessError;

// One booking request while it runs: a child of its reply, so it ends with it.
class BookingJob : public QObject
{
public:
    BookingJob(CloudReply* reply, BankingServiceFolder& folder, const CloudAccount& account, int taxYear)
        : QObject(reply), m_reply(reply), m_folder(folder), m_account(account), m_taxYear(taxYear)
    {
        QTimer::singleShot(0, this, [this] { start(); });
    }

private:
    void start()
    {
        const CloudResult listed = m_folder.connections(m_account, m_connections);
        if (!listed.error.isOk())
            m_reply->finish(listed);
        else
            step();
    }

    void step()
    {
        if (m_reply->isFinished())
            return;  // aborted
        if (m_next < m_connections.size()) {
            QJsonObject accountObject;
            QJsonArray bookings;
            QStringList log;
            const CloudResult read = m_folder.readConnection(m_account, m_connections.at(m_next), m_taxYear,
                                                             accountObject, bookings, log);
            for (const QString& line : log)
                vn_logWarning(QStringLiteral("Bankdienst: %1").arg(line));
            if (!read.error.isOk()) {
                m_reply->finish(read);
                return;
            }
            m_accounts.append(accountObject);
            for (const QJsonValue& booking : bookings)
                m_bookings.append(booking);
            ++m_next;
            emit m_reply->downloadProgress(m_next, m_connections.size());
            if (m_next < m_connections.size()) {
                QTimer::singleShot(0, this, [this] { step(); });
                return;
            }
        }
        CloudResult result;
        result.data = QJsonDocument(QJsonObject{{BookingJson::format(), BookingJson::kAnswerFormat},
                                                {BookingJson::taxYear(), m_taxYear},
                                                {BookingJson::accounts(), m_accounts},
                                                {BookingJson::bookings(), m_bookings}})
                          .toJson(QJsonDocument::Compact);
        m_reply->finish(result);
    }

    CloudReply* m_reply;
    BankingServiceFolder& m_folder;
    CloudAccount m_account;
    int m_taxYear;
    QVector<BankConnection> m_connections;
    int m_next = 0;
    QJsonArray m_accounts;
    QJsonArray m_bookings;
};

} // namespace

FolderBankingService::FolderBankingService()
    : FolderBankingService(BankingServiceFolder::defaultRoot(), BankFolder::defaultRoot())
{
}

FolderBankingService::FolderBankingService(const QString& serviceRoot, const QString& bankRoot)
    : m_folder(serviceRoot, bankRoot)
{
}

CloudReply* FolderBankingService::status(const CloudAccount& account)
{
    auto* reply = new CloudReply;
    reply->runLater([this, account] { return m_folder.status(account); });
    return reply;
}

CloudReply* FolderBankingService::getBookings(const CloudAccount& account, int taxYear)
{
    auto* reply = new CloudReply;
    new BookingJob(reply, m_folder, account, taxYear);
    return reply;
}

CloudReply* FolderBankingService::downloadDocument(const CloudAccount& account, const QString& documentId,
                                                   const QString& fileName, const QString& targetFolder)
{
    auto* reply = new CloudReply;
    reply->runLater([=] {
        QString stored;
        QString title;
        CloudResult result = m_folder.document(account, documentId, stored, title);
        if (!result.error.isOk())
            return result;
        // The name comes from outside: only a plain file name inside the target folder.
        QString name = FileNameHelper::removeInvalidCharsFromFileName(fileName);
        if (name.isEmpty())
            name = FileNameHelper::removeInvalidCharsFromFileName(title);
        if (name.isEmpty() || !QDir(targetFolder).exists())
            return CloudResult(Error(Error::LocalFileError));
        result.path = QDir(targetFolder).filePath(name);
        if (!KvoPlatformApi::UserFile::copy(stored, result.path))
            return CloudResult(Error(Error::LocalFileError));
        return result;
    });
    return reply;
}

QString FolderBankingService::describe() const
{
    return QStringLiteral("Bankdienst im Ordner %1, Bank im Ordner %2").arg(m_folder.root(), m_folder.bank().root());
}
