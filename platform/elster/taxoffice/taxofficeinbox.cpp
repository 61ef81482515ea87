#include "elster/taxoffice/taxofficeinbox.h"

#include "base/files/userfile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QSet>

QList<TaxOfficeInboxEntry> TaxOfficeInbox::read(const TaxOfficeFolder& folder, const FormCatalog& catalog)
{
    return readFolder(folder.path(TaxOfficeFolder::Inbox), catalog);
}

QList<TaxOfficeInboxEntry> TaxOfficeInbox::readFolder(const QString& folder, const FormCatalog& catalog)
{
    QList<TaxOfficeInboxEntry> entries;
    QSet<QString> ids;
    const QDir inbox(folder);
    const QStringList names = inbox.entryList({QStringLiteral("*.json")}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QString& name : names) {
        TaxOfficeInboxEntry entry;
        entry.receipt.fileName = name;
        const KvoPlatformApi::UserFile::Content file
            = KvoPlatformApi::UserFile::read(inbox.filePath(name), TaxOfficeReceipt::kMaxFileBytes);
        if (file.state != KvoPlatformApi::UserFile::State::Regular) {
            entry.problem = QStringLiteral("Die Datei ist zu groß für einen Beleg oder kann nicht gelesen werden.");
            entries.append(entry);
            continue;
        }
        const QByteArray& content = file.bytes;
        entry.receipt.hash = QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex());
        entry.valid = TaxOfficeReceipt::read(content, catalog, &entry.receipt, &entry.problem);
        if (entry.valid && ids.contains(entry.receipt.id)) {
            entry.valid = false;
            entry.problem = KvoServices::MessageText(QStringLiteral("Ein Beleg mit der Kennung %1 liegt schon im Eingangsordner."))
                                .arg(entry.receipt.id);
        }
        if (entry.valid)
            ids.insert(entry.receipt.id);
        entries.append(entry);
    }
    return entries;
}
