#include "elster/taxoffice/taxofficeinbox.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSet>

QList<TaxOfficeInboxEntry> TaxOfficeInbox::read(const TaxOfficeFolder& folder, const FormCatalog& catalog)
{
    QList<TaxOfficeInboxEntry> entries;
    QSet<QString> ids;
    const QDir inbox(folder.path(TaxOfficeFolder::Inbox));
    const QStringList names = inbox.entryList({QStringLiteral("*.json")}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QString& name : names) {
        TaxOfficeInboxEntry entry;
        entry.receipt.fileName = name;
        QFile file(inbox.filePath(name));
        if (file.size() > TaxOfficeReceipt::kMaxFileBytes || !file.open(QIODevice::ReadOnly)) {
            entry.problem = QStringLiteral("Die Datei ist zu groß für einen Beleg oder kann nicht gelesen werden.");
            entries.append(entry);
            continue;
        }
        const QByteArray content = file.read(TaxOfficeReceipt::kMaxFileBytes + 1);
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
