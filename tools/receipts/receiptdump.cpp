/*
 * Checks a CSV table of receipts, turns it into typed rows and adds these to the rows waiting in
 * one option. parse() and read() differ only in where the table comes from and share fromTable().
 * append() looks neither at errors nor at the running program, so the caller must first find
 * errors empty and programRunning() false.
 */
#include "receiptdump.h"

#include "core/data/eurotype.h"
#include "core/options/vnoption.h"
#include "core/options/vnoptionsglobal.h"
#include "core/text/datehelper.h"
#include "peerlink/peerlinkclient.h"
#include "peerlink/peersocketfolder.h"

#include <QFileInfo>
#include <QLockFile>

namespace ReceiptDump {

namespace {

const QString kOption = QStringLiteral("PrivatImportDump");
const QString kSection = QStringLiteral("Private");
const QString kCount = QStringLiteral("IMPORT_DUMP_COUNT");

Receipts fromTable(const CsvTable& table)
{
    Receipts receipts;
    receipts.errors = table.errors;
    if (!table.ok())
        return receipts;
    static const QStringList columns{QStringLiteral("Kategorie"), QStringLiteral("Datum"), QStringLiteral("Text"),
                                     QStringLiteral("Betrag")};
    QStringList header;
    for (const QString& cell : table.header.toList())
        header << cell.trimmed();
    // Case and surrounding blanks do not matter, the order does. The sizes are compared too,
    // because a single cell that itself contains ";" could join to the same text.
    if (header.size() != columns.size() || header.join(QLatin1Char(';')).compare(columns.join(QLatin1Char(';')), Qt::CaseInsensitive) != 0) {
        receipts.errors.append({1, QStringLiteral("Die Kopfzeile muss \"%1\" lauten.").arg(columns.join(QLatin1Char(';')))});
        return receipts;
    }
    for (int i = 0; i < table.rows.size(); ++i) {
        const QStringList& row = table.rows.at(i);
        const int line = table.rowLines.value(i);
        const QDate date = DateHelper::fromString(row.at(1).trimmed());
        bool amountOk = false;
        const EuroType amount = EuroType::fromText(row.at(3).trimmed(), &amountOk);
        // A row reports one error, the date before the amount, and the loop goes on so that one
        // run names the bad lines together. Good rows still land in rows beside the errors.
        if (!date.isValid())
            receipts.errors.append({line, QStringLiteral("\"%1\" ist kein Datum (TT.MM.JJJJ).").arg(row.at(1))});
        else if (!amountOk)
            receipts.errors.append({line, QStringLiteral("\"%1\" ist kein Betrag.").arg(row.at(3))});
        else
            receipts.rows.append(Zeile({DatenTyp(row.at(0).trimmed()), DatenTyp(date), DatenTyp(row.at(2).trimmed()),
                                        DatenTyp::amount(amount.toDouble())}));
    }
    return receipts;
}

} // namespace

Receipts parse(const QByteArray& content)
{
    return fromTable(CsvReader::parse(content));
}

Receipts read(const QString& path)
{
    return fromTable(CsvReader::read(path));
}

bool programRunning()
{
    return programRunningIn(KvoPlatformApi::PeerLink::PeerSocketFolder::folderPath());
}

bool programRunningIn(const QString& folder)
{
    using namespace KvoPlatformApi::PeerLink;
    // Without a lock file nobody holds the lock, and trying it would create the file.
    if (QFileInfo::exists(PeerSocketFolder::lockPathIn(folder))) {
        QLockFile lock(PeerSocketFolder::lockPathIn(folder));
        // With 0 a lock does not go stale by age, so a program that has been running for long
        // still counts.
        lock.setStaleLockTime(0);
        // Does not wait. A lock gained here is released at the end of the block, when the object
        // goes.
        if (!lock.tryLock(0))
            return true;
    }
    // An instance may serve without the lock.
    PeerLinkClient client;
    return client.connectToServer(PeerSocketFolder::socketPathIn(folder), 500);
}

int append(const QVector<Zeile>& rows)
{
    TabListeSum table;
    const vnOption* dump = vnOptionsGlobal::getOption(kOption, kSection);
    // A missing option, or one that holds no table, starts with an empty table.
    if (dump && dump->data().getTyp() == DatenTyp::Table)
        table = dump->data().toTable();
    for (const Zeile& row : rows)
        table.appendZeile(row);
    vnOptionsGlobal::updateOptionData(DatenTyp::table(table), kOption, kSection);
    // Fetched again, since the option may not have existed before the update. The count is that of
    // all waiting rows: 3 old and 2 new ones give 5.
    vnOption* written = vnOptionsGlobal::getOption(kOption, kSection);
    written->setProperty(kCount, table.getNumRows());
    written->write();
    return table.getNumRows();
}

} // namespace ReceiptDump
