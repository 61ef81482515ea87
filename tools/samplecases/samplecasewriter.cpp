/*
 * Builds a tax case in memory from a parsed description and saves it as one or more case files.
 * write() settles mode, year, folder and mark, takes a slot for the case, lets fill() carry the
 * sections over and saves only when that succeeded. The steps in fill() depend on their order:
 * values first, then filings, notices and retrievals, then bookings, bookkeeping and logbook.
 * Errors pass through fail(), which names the description's file and line, and the first one ends
 * the write.
 */
#include "samplecases/samplecasewriter.h"

#include "accounts/booking/sks0001.h"
#include "accounts/konten/journal.h"
#include "accounts/konten/kontodb.h"
#include "accounts/konten/kontoglobal.h"
#include "banking/bankingcategories.h"
#include "banking/iban.h"
#include "core/case/casefileconnection.h"
#include "core/case/casefileerror.h"
#include "core/case/casestore.h"
#include "core/case/projektindex.h"
#include "core/case/steuer.h"
#include "core/cloud/finanzenstatus.h"
#include "core/data/datentyp.h"
#include "core/options/optionfile.h"
#include "elster/filing/elsterfiling.h"
#include "elster/history/prt.h"
#include "elster/notices/elsterbds.h"
#include "elster/notices/losst.h"
#include "elster/preview/kvoelsterjahressteuerdata.h"
#include "elster/taxoffice/taxofficereceipt.h"
#include "interview/formcatalog.h"
#include "interview/recorddef.h"
#include "logbook/fabudb.h"
#include "logbook/fabuglobal.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {



QDateTime isoTime(const QString& text)
{
    // Text that is no ISO time gives an invalid QDateTime, which addFiling() and addRetrieval()
    // refuse.
    return QDateTime::fromString(text, Qt::ISODate);
}

// Frees the slot whatever way the write ends.
struct SlotGuard
{
    ProjektIndex slot;
    ~SlotGuard() { DeleteSteuerPtr(slot); }
};

} // namespace

SampleCaseWriter::SampleCaseWriter(const FormCatalog& catalog, const QString& homeDir, const QString& resourceDir,
                                   const QString& taxOfficeDir)
    : m_catalog(catalog), m_homeDir(homeDir), m_resourceDir(resourceDir), m_taxOfficeDir(taxOfficeDir)
{
}

bool SampleCaseWriter::fail(int line, const QString& text, QString* error) const
{
    *error = QStringLiteral("%1:%2: %3").arg(m_file).arg(line).arg(text);
    return false;
}

bool SampleCaseWriter::fail(const SampleCaseEntry& entry, const QString& text, QString* error) const
{
    return fail(entry.line, text, error);
}

bool SampleCaseWriter::write(const SampleCaseDescription& description, QStringList* written, QString* error)
{
    // Must come before the first check, as fail() reads it.
    m_file = description.file;
    const SampleCaseSection* header = nullptr;
    // With several [case] sections the last one counts. The pointer leads into the description,
    // which stays unchanged during the write.
    for (const SampleCaseSection& section : description.sections) {
        if (section.name == QLatin1String("case"))
            header = &section;
    }
    if (!header)
        return fail(1, QStringLiteral("no [case] section"), error);
    bool ok = false;
    // With a mode from writeAs() the header is not read and ok stays false, so the test below
    // looks at ok only without such a mode. Mode 0 means "none given" and is refused.
    const quint32 mode = m_asMode != 0 ? m_asMode : number(header->value(QStringLiteral("mode")), &ok);
    if ((m_asMode == 0 && !ok) || mode == 0)
        return fail(header->line, QStringLiteral("no program mode"), error);
    // A missing or unreadable year does not end the write; it goes into the case as 0.
    const int year = m_asYear != 0 ? m_asYear : header->value(QStringLiteral("year")).toInt();
    const QString folderName = header->value(QStringLiteral("folder"));
    // A path from writeAs() brings its own folder, and the header's "folder" is then not looked
    // at. Any name other than the three leaves the folder empty and is refused below.
    const QString folder = !m_asPath.isEmpty()                        ? QFileInfo(m_asPath).absolutePath()
                           : folderName == QLatin1String("home")      ? m_homeDir
                           : folderName == QLatin1String("resources") ? m_resourceDir
                           : folderName == QLatin1String("examples")  ? QDir(m_homeDir).filePath(QStringLiteral("Beispiele"))
                                                                      : QString();
    if (folder.isEmpty())
        return fail(header->line, QStringLiteral("folder is \"home\", \"resources\" or \"examples\""), error);
    // The mark is the default: only "sample = 0" or a path from writeAs() leaves it out.
    const bool sample = m_asPath.isEmpty() && header->value(QStringLiteral("sample")) != QLatin1String("0");
    // 0 means that the id which the case store writes is left alone.
    quint32 programId = 0;
    if (!header->value(QStringLiteral("program")).isEmpty()) {
        programId = number(header->value(QStringLiteral("program")), &ok);
        if (!ok)
            return fail(header->line, QStringLiteral("program id is no number"), error);
    }

    // From here on each return, early or not, frees the slot through the guard, so the failures
    // below need no cleanup of their own.
    const SlotGuard guard{vn_getNextFreeSteuerPtrIndex()};
    Steuer* steuer = vn_neuesProjekt(guard.slot);
    // Mode and year must be set before fill(): addRetrieval(), for one, takes the year of its
    // receipts from the case.
    steuer->setProgramMode(mode);
    steuer->setTaxYear(year);
    // No case file is touched before the whole description has been carried over, so an error in
    // it leaves the files of an earlier run in place.
    if (!fill(steuer, description, sample, error))
        return false;
    QDir().mkpath(folder);
    QList<SampleCaseEntry> files = header->all(QStringLiteral("file"));
    // One case can be saved under several names, one for each "file" entry. A path from writeAs()
    // replaces them all with a single entry, which borrows the header's line for error messages.
    if (!m_asPath.isEmpty())
        files = {{QStringLiteral("file"), QFileInfo(m_asPath).fileName(), header->line}};
    for (const SampleCaseEntry& file : files) {
        const QString path = QDir(folder).filePath(file.value);
        // The name must stay inside the folder; one with "/" could also point to a folder that
        // mkpath() above did not make.
        if (file.value.isEmpty() || file.value.contains(QLatin1Char('/')))
            return fail(file, QStringLiteral("a plain file name expected"), error);
        // Removes the file of an earlier run, so that nothing of its content can remain in the new
        // one.
        QFile::remove(path);
        const int saved = CaseStore::save(path, guard.slot);
        if (saved != CaseFileOk)
            return fail(file, QStringLiteral("the case store refused the case (%1)").arg(saved), error);
        if (programId != 0) {
            // Has to follow the save, since UPDATE changes only a row that is already there. The
            // id is a parsed number, so it can stand directly in the SQL text.
            CaseFileConnection db(path, CaseFileConnection::ReadWrite);
            const QByteArray sql
                = QStringLiteral("UPDATE header SET value = '%1' WHERE key = 'program_id'").arg(programId).toUtf8();
            if (db.status() != CaseFileOk || !db.exec(sql.constData()))
                return fail(file, QStringLiteral("the program id could not be written"), error);
        }
        // Added once the file is complete. When a later file fails, the paths before it stay in
        // the list.
        written->append(path);
    }
    return true;
}

// Reads decimal text, or hexadecimal after a lower-case "0x": "16" and "0x10" both give 16. Empty,
// malformed or too large text gives 0 and sets ok to false; ok may be null when the caller does
// not ask.
quint32 SampleCaseWriter::number(const QString& text, bool* ok)
{
    return text.startsWith(QLatin1String("0x")) ? text.mid(2).toUInt(ok, 16) : text.toUInt(ok, 10);
}

// The settings hold for every later write() of this writer. An empty path, year 0 or mode 0 leaves
// that value to the description.
void SampleCaseWriter::writeAs(const QString& path, int year, quint32 mode)
{
    m_asPath = path;
    m_asYear = year;
    m_asMode = mode;
}

// Goes over the sections in several passes, so their order in the text matters only within a pass.
// Properties and values come first because the filing is made from them. A failure leaves the case
// half filled, which does no harm as write() then drops it unsaved.
bool SampleCaseWriter::fill(Steuer* steuer, const SampleCaseDescription& description, bool sample, QString* error)
{
    if (sample)
        steuer->setProperty(QStringLiteral("Musterfall"), DatenTyp(1));
    // Collected here because addBookings() hands the bookings of all accounts to the case in one
    // call.
    QList<SampleCaseSection> accounts;
    for (int at = 0; at < description.sections.size(); ++at) {
        const SampleCaseSection& section = description.sections.at(at);
        if (section.name == QLatin1String("properties")) {
            for (const SampleCaseEntry& entry : section.entries) {
                DatenTyp value;
                // The text carries its own type, as a property has no catalogue field that could
                // supply one, unlike the entries in setValue().
                if (!KvoPlatformApi::OptionFile::decode(entry.value, &value))
                    return fail(entry, QStringLiteral("a typed value (\"S:text\") expected"), error);
                steuer->setProperty(entry.key, value);
            }
        } else if (section.name == QLatin1String("values")) {
            for (const SampleCaseEntry& entry : section.entries) {
                if (!setValue(steuer, entry, error))
                    return false;
            }
        } else if (section.name == QLatin1String("account")) {
            accounts.append(section);
        }
    }
    // The return is filed with the values in place; notices and retrievals follow it.
    steuer->UpdateAll();
    for (int at = 0; at < description.sections.size(); ++at) {
        const SampleCaseSection& section = description.sections.at(at);
        // These three run in the order of the text. addRetrieval() gets the whole list and its own
        // position, because its receipts are separate sections that follow it; a [receipt] section
        // met by this loop itself is passed over.
        const bool ok = section.name == QLatin1String("filing")      ? addFiling(steuer, section, error)
                        : section.name == QLatin1String("notice")    ? addNotice(steuer, section, error)
                        : section.name == QLatin1String("retrieval") ? addRetrieval(steuer, description.sections, at, error)
                                                                     : true;
        if (!ok)
            return false;
    }
    // addBookings() uses the first account for its error line, so it must not be called with an
    // empty list.
    if (!accounts.isEmpty() && !addBookings(steuer, accounts, error))
        return false;
    for (const SampleCaseSection& section : description.sections) {
        if (section.name == QLatin1String("bookkeeping") && !addBookkeeping(steuer, section, error))
            return false;
        if (section.name == QLatin1String("logbook") && !addLogbook(steuer, section, error))
            return false;
    }
    return true;
}

// Entries are taken in order: "booking" is posted through the journal, any other key is stored as
// a setting. A setting written above a booking is therefore in place when that booking is posted.
bool SampleCaseWriter::addBookkeeping(Steuer* steuer, const SampleCaseSection& section, QString* error)
{
    KontoGlobal* accounts = GetKontoGlobal(steuer->GetProjektIndex(), true);
    KontoDB* db = accounts ? accounts->bookkeeping() : nullptr;
    if (!db)
        return fail(section.line, QStringLiteral("the case has no bookkeeping"), error);
    Journal journal(*accounts);
    for (const SampleCaseEntry& entry : section.entries) {
        if (entry.key != QLatin1String("booking")) {
            db->setSetting(entry.key, entry.value);
            continue;
        }
        const QStringList parts = entry.value.split(QLatin1Char('|'));
        // The count must be exact, so no part can contain "|" itself, not even the text at the
        // end.
        if (parts.size() != 7)
            return fail(entry, QStringLiteral("date | account | counter-account | amount | tax key | document | text expected"),
                        error);
        bool ok = false;
        const EuroType amount = EuroType::fromPlainText(parts.at(3).trimmed(), &ok);
        const QDate date = QDate::fromString(parts.at(0).trimmed(), Qt::ISODate);
        if (!ok || !date.isValid())
            return fail(entry, QStringLiteral("an ISO date and a plain amount expected"), error);
        FeldFehler reasons;
        // The parts are passed in another order than they are written. In "2017-03-14 | 1200 |
        // 4930 | 12.50 | 0 | B1 | Papier", "B1" and "Papier" (parts 5 and 6) go right after the
        // date, then the accounts 1200 and 4930, the amount and the tax key 0. An account or tax
        // key that is no number arrives as 0.
        const BuchungsEingabe booking
            = BuchungsEingabe::einfach(date, parts.at(5).trimmed(), parts.at(6).trimmed(), parts.at(1).trimmed().toUInt(),
                                       parts.at(2).trimmed().toUInt(), amount, parts.at(4).trimmed().toInt());
        // The journal answers 0 when it refuses a booking; the texts it left in reasons go into
        // the error.
        if (journal.buchen(booking, &reasons) == 0)
            return fail(entry, QStringLiteral("the journal refused the booking: %1").arg(QStringList(reasons.values()).join(QLatin1Char(' '))),
                        error);
    }
    return true;
}

// Each entry is one row: the key names the table, the value holds the columns separated by "|".
// The rows are inserted in the order of the text.
bool SampleCaseWriter::addLogbook(Steuer* steuer, const SampleCaseSection& section, QString* error)
{
    FabuGlobal* logbook = GetFabuGlobalExternal(steuer->GetProjektIndex().slot());
    FabuDB* db = logbook ? logbook->database() : nullptr;
    if (!db)
        return fail(section.line, QStringLiteral("the case is no logbook case"), error);
    QStringList tables;
    for (const CaseFileFormat::TableStatement& table : CaseFileFormat::logbookTables())
        tables.append(QLatin1String(table.name));
    for (const SampleCaseEntry& entry : section.entries) {
        // The table name becomes part of the SQL text and cannot be bound like a value, so only
        // names from the list of logbook tables get through.
        if (!tables.contains(entry.key))
            return fail(entry, QStringLiteral("%1 is no table of the logbook").arg(entry.key), error);
        QVariantList values;
        QStringList marks;
        // Each part gets one mark: "a | b | c" makes VALUES (?,?,?). The statement names no
        // columns, so a row needs a part for each column, in the order of the table.
        for (const QString& part : entry.value.split(QLatin1Char('|'))) {
            values.append(part.trimmed());
            marks.append(QStringLiteral("?"));
        }
        QSqlQuery insert = db->query();
        if (!db->exec(insert, QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(entry.key, marks.join(QLatin1Char(','))), values))
            return fail(entry, QStringLiteral("the row does not fit %1").arg(entry.key), error);
    }
    return true;
}

bool SampleCaseWriter::setValue(Steuer* steuer, const SampleCaseEntry& entry, QString* error)
{
    // The last backslash parts the record from its value: "A\B\C" is value "C" of record "A\B". A
    // key without a backslash (-1) or with its only one in front (0) has no record and is refused.
    const int cut = entry.key.lastIndexOf(QLatin1Char('\\'));
    const RecordDef* record = cut > 0 ? m_catalog.record(entry.key.left(cut)) : nullptr;
    const FieldDef* field = record ? record->fieldOfValue(entry.key.mid(cut + 1)) : nullptr;
    if (!field)
        return fail(entry, QStringLiteral("%1 is no field of the form catalogue").arg(entry.key), error);
    DatenTyp value;
    // The field's type in the catalogue decides how the text is read, so the description need not
    // state it.
    if (!DatenTyp::parseStorageText(field->typ, entry.value, &value))
        return fail(entry, QStringLiteral("%1 does not fit the field").arg(entry.value), error);
    if (!steuer->setValue(entry.key, value))
        return fail(entry, QStringLiteral("the case refused %1").arg(entry.key), error);
    return true;
}

// Files the return as the case stands now, through the same ElsterFiling call that leaves its
// result in the tax office folder, and then records the filing in the case. It therefore relies on
// the values being set and UpdateAll() having run.
bool SampleCaseWriter::addFiling(Steuer* steuer, const SampleCaseSection& section, QString* error)
{
    const int owner = section.value(QStringLiteral("owner")).toInt();
    const QDateTime time = isoTime(section.value(QStringLiteral("time")));
    // A missing or unreadable owner reads as 0 and is refused here. 3 is allowed for a filing, but
    // not for a notice.
    if (owner < 1 || owner > 3 || !time.isValid())
        return fail(section.line, QStringLiteral("a filing needs owner (1 to 3) and time"), error);
    const ProjektIndex slot = steuer->GetProjektIndex();
    // The forms are not listed in the description; formsWithData() finds them from the content of
    // the case for this owner.
    const kvoElsterJahressteuerData data(
        slot, owner, kvoElsterJahressteuerData::formsWithData(slot, owner, m_catalog), true, true, true, owner == 3,
        ElsterAPI::SteuerbescheidRequest(section.value(QStringLiteral("noticeBack")) == QLatin1String("1"),
                                         section.value(QStringLiteral("email"))),
        m_catalog);
    QString problem;
    kvoAbgabeDaten filing = ElsterFiling::file(data, TaxOfficeFolder(m_taxOfficeDir), nullptr, QString(), &problem);
    // A failed filing comes back empty, with the reason in problem.
    if (filing.isEmpty())
        return fail(section.line, QStringLiteral("the filing failed: %1").arg(problem), error);
    // The filing took place when the description says.
    filing.setZeitpunkt(time);
    steuer->Prt()->update(filing, owner);
    // One property for the whole case: with several filings the section that comes last sets the
    // date.
    steuer->setProperty(QStringLiteral("AbgabeUebertragenAmDatum"), DatenTyp(time.date()));
    return true;
}

bool SampleCaseWriter::addNotice(Steuer* steuer, const SampleCaseSection& section, QString* error)
{
    const int owner = section.value(QStringLiteral("owner")).toInt();
    if (owner != 1 && owner != 2)
        return fail(section.line, QStringLiteral("a notice belongs to owner 1 or 2"), error);
    QStringList lines;
    // A description holds one line per value, while fromString() reads the notice as one text. The
    // repeated "record" entries are its lines, joined in their order.
    for (const SampleCaseEntry& record : section.all(QStringLiteral("record")))
        lines.append(record.value);
    ElsterAPI::Error problem;
    const ElsterAPI::SteuerbescheidData data = ElsterAPI::SteuerbescheidData::fromString(lines.join(QLatin1Char('\n')), &problem);
    if (data.isEmpty())
        return fail(section.line, QStringLiteral("the notice's records do not read: %1").arg(problem.getText()), error);
    const QDateTime received = isoTime(section.value(QStringLiteral("received")));
    const ElsterAPI::SteuerbescheidInfo info(section.value(QStringLiteral("source")), received);
    auto* notice = new ElsterBDS(ElsterAPI::Steuerbescheid(data, info, ElsterAPI::MetaData(), ElsterAPI::Error()));
    // Owners count from 1 and the lists from 0, so owner 2 uses list 1. The check at the top keeps
    // the index at 0 or 1.
    if (!steuer->Losst()->createElsterBDSListe(owner - 1)->append(notice))
        return fail(section.line, QStringLiteral("the case refused the notice"), error);
    // The notice came when the description says.
    steuer->setProperty(QStringLiteral("AbgabeBescheidabholungAmDatum"), DatenTyp(received.date()));
    return true;
}

// Turns the [receipt] sections after the section at position "at" into one retrieval. Each receipt
// is built as JSON and read back by TaxOfficeReceipt, so that its fields are checked against the
// form catalogue before the case gets them.
bool SampleCaseWriter::addRetrieval(Steuer* steuer, const QList<SampleCaseSection>& sections, int at, QString* error)
{
    const SampleCaseSection& section = sections.at(at);
    const QDateTime retrieved = isoTime(section.value(QStringLiteral("retrieved")));
    if (!retrieved.isValid())
        return fail(section.line, QStringLiteral("a retrieval needs the time it was retrieved"), error);
    QList<kvoVaStBeleg> belege;
    // Ends at the first section with another name, so the receipts must follow their retrieval
    // directly: retrieval, receipt, receipt, notice gives two.
    for (int next = at + 1; next < sections.size() && sections.at(next).name == QLatin1String("receipt"); ++next) {
        const SampleCaseSection& receiptSection = sections.at(next);
        QJsonObject values;
        for (const SampleCaseEntry& entry : receiptSection.all(QStringLiteral("value"))) {
            // The parser has already cut "value = A\B = 12" at its first "="; the remaining "A\B =
            // 12" is cut here into the path "A\B" and the value "12". A value may itself contain
            // "=".
            const int equals = entry.value.indexOf(QLatin1Char('='));
            if (equals <= 0)
                return fail(entry, QStringLiteral("value = <field path> = <value> expected"), error);
            values.insert(entry.value.left(equals).trimmed(), entry.value.mid(equals + 1).trimmed());
        }
        // The year comes from the case and not from the section, so the receipts follow a year set
        // by writeAs().
        const QJsonObject json{{QStringLiteral("format"), TaxOfficeReceipt::kFormat},
                               {QStringLiteral("version"), 1},
                               {QStringLiteral("id"), receiptSection.value(QStringLiteral("id"))},
                               {QStringLiteral("kind"), receiptSection.value(QStringLiteral("kind"))},
                               {QStringLiteral("year"), steuer->taxYear()},
                               {QStringLiteral("idnr"), receiptSection.value(QStringLiteral("idnr"))},
                               {QStringLiteral("sender"), receiptSection.value(QStringLiteral("sender"))},
                               {QStringLiteral("values"), values}};
        TaxOfficeReceipt receipt;
        KvoServices::MessageText problem;
        if (!TaxOfficeReceipt::fromJson(json, m_catalog, &receipt, &problem))
            return fail(receiptSection.line, problem.text() + QLatin1Char(' ') + problem.values().join(QStringLiteral(", ")), error);
        // The hash below is taken over the receipt in its file form, not over the text of the
        // description.
        const QByteArray content = receipt.toFileContent();
        kvoVaStBeleg beleg;
        beleg.setBelegID(receipt.id);
        beleg.setBelegart(receipt.kind);
        beleg.setJahr(receipt.year);
        beleg.setSteuerIdNr(receipt.idnr);
        // Numbered from 1 in the order of the text; the list does not yet hold this receipt.
        beleg.setLfdNr(belege.size() + 1);
        beleg.setPerson(receiptSection.value(QStringLiteral("person")).toInt());
        beleg.setHashwert(QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex()));
        beleg.setAbholzeitpunkt(retrieved);
        // The ticket is the name of a JSON file after the receipt's id: "r1" gives "r1.json".
        beleg.setTransferticket(receipt.id + QStringLiteral(".json"));
        beleg.setAssumed(false);
        beleg.setData(receipt.toJson());
        belege.append(beleg);
    }
    if (belege.isEmpty())
        return fail(section.line, QStringLiteral("a retrieval needs [receipt] sections after it"), error);
    kvoVaStDaten daten;
    // The retrieval and its receipts carry the same time.
    daten.setAbholzeitpunkt(retrieved);
    daten.setBelegeList(belege);
    if (!steuer->Prt()->addVaStDaten(daten))
        return fail(section.line, QStringLiteral("the case refused the retrieval"), error);
    return true;
}

// Gathers all accounts and their bookings first and touches the case only at the end, so an error
// in any line leaves its bookings record alone. Bookings go over as one JSON text, the accounts as
// the list of visible ones.
bool SampleCaseWriter::addBookings(Steuer* steuer, const QList<SampleCaseSection>& accounts, QString* error)
{
    const QString source = FinanzenStatus::sourceToString(FinanzenStatus::KontolupeSource);
    KVO::BookingAccounts chosen;
    QJsonArray bookings;
    for (const SampleCaseSection& section : accounts) {
        const QString iban = Iban::normalized(section.value(QStringLiteral("iban")));
        if (!Iban::isValid(iban))
            return fail(section.line, QStringLiteral("%1 is no valid IBAN").arg(iban), error);
        KVO::BookingAccount account;
        account.setAccountID(section.value(QStringLiteral("id")));
        account.setSource(source);
        account.setAccountName(section.value(QStringLiteral("name")));
        account.setBank(section.value(QStringLiteral("bank")));
        account.setBIC(section.value(QStringLiteral("bic")));
        account.setIBAN(iban);
        // The account number is derived from the IBAN, so it needs no entry in the description.
        account.setKonto(Iban::germanAccountNumber(iban));
        account.setHolder(section.value(QStringLiteral("holder")));
        account.setActive(true);
        // The list refuses an account whose id is already taken. The booking ids below depend on
        // this, as they begin with the account's id.
        if (!chosen.appendAccount(account))
            return fail(section.line, QStringLiteral("the account needs an id of its own"), error);
        // Starts again for each account and is padded to three digits: the twelfth booking of
        // account "giro" gets the id "giro-012".
        int count = 0;
        for (const SampleCaseEntry& entry : section.all(QStringLiteral("booking"))) {
            const QStringList parts = entry.value.split(QLatin1Char('|'));
            if (parts.size() != 5)
                return fail(entry, QStringLiteral("date | amount | counterpart | purpose | category expected"), error);
            const QString categoryId = parts.at(4).trimmed();
            const BankingCategory* category = BankingCategories::find(categoryId);
            // An empty category is allowed and leaves the booking without one; a category that is
            // named must exist.
            if (!categoryId.isEmpty() && !category)
                return fail(entry, QStringLiteral("%1 is no booking category").arg(categoryId), error);
            // Date and amount go on as text without a check here; whether they are accepted is
            // decided by setBookings().
            bookings.append(QJsonObject{
                {QStringLiteral("id"), QStringLiteral("%1-%2").arg(account.getAccountID()).arg(++count, 3, 10, QLatin1Char('0'))},
                {QStringLiteral("source"), source},
                {QStringLiteral("accountId"), account.getAccountID()},
                {QStringLiteral("date"), parts.at(0).trimmed()},
                {QStringLiteral("amount"), parts.at(1).trimmed()},
                {QStringLiteral("person"), parts.at(2).trimmed()},
                {QStringLiteral("purpose"), QJsonArray{parts.at(3).trimmed()}},
                {QStringLiteral("categoryId"), categoryId},
                {QStringLiteral("categoryName"), category ? category->name : QString()}});
        }
    }
    // The case's bookings record keeps them; the case store writes its rows.
    Sks0001_::registerRecordClass();
    // The cast gives null when the case has no such record or one of another class; the condition
    // below tests this before the first use.
    auto* record = dynamic_cast<Sks0001_*>(steuer->GetDB(Sks0001_::path(), true));
    qint32 added = 0;
    qint32 changed = 0;
    qint32 unchanged = 0;
    const QString json = QString::fromUtf8(QJsonDocument(bookings).toJson(QJsonDocument::Compact));
    // Every booking must count as added. One that the record took for changed or unchanged, for
    // instance because it knows the id already, makes the numbers differ and fails the write. The
    // visible accounts are set only after the bookings are in.
    if (!record || record->setBookings(json, source, added, changed, unchanged) != KVO::BookingStore::Ok
        || added != bookings.size() || record->setVisibleBookingAccountIds(chosen.toJSON(), false) != KVO::BookingStore::Ok)
        return fail(accounts.first().line, QStringLiteral("the case refused the bookings"), error);
    return true;
}
