/*
 * Loads the filings and the tax-office retrievals of a case out of its record tables, holds them
 * in memory and writes them back as rows when the case is saved. The constructor claims the rows
 * it can read, so from then on the lists here are their sole holder and writeRecords must put back
 * all of them. Edits change these lists and then call changed(), which marks the case as needing a
 * save. Ids are drawn from the case when a filing, a document or a retrieval is first kept, and
 * stay with it across later saves. Steuer::Prt() builds the object on first use.
 */
#include "elster/history/prt.h"

#include "base/log/vnlog.h"
#include "core/case/casefileformat.h"
#include "core/case/steuer.h"
#include "core/data/datentyp.h"
#include "core/text/checkedreader.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

// The name under which the case keeps this object; Steuer::Prt() looks it up and registers it by
// the same name.
const QString kKeeper = QStringLiteral("Prt_");

// Also used for the type of a filing's documents, which must lie in the same range. The retrieval
// kinds 100 and 101 fall outside it, so this one test tells the two sorts of row apart.
bool isFilingKind(int kind)
{
    return kind >= 1 && kind <= 99;
}

// Qt::ISODate keeps whole seconds, so two filings kept within one second have equal times after
// loading. The lookups below therefore settle ties by the order of keeping.
QString isoTime(const QDateTime& time)
{
    return time.toString(Qt::ISODate);
}

// Builds the content column only: id, owner, process kind and time are columns of the row itself.
// The files array comes from writeRecords, which fills it while it writes the document rows, so
// that both name the same ids.
QJsonObject filingJson(const kvoAbgabeDaten& a, const QJsonArray& files)
{
    QJsonObject filed;
    const QMap<QString, QString> values = a.getFiledValues();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        filed.insert(it.key(), it.value());
    return QJsonObject{
        {QStringLiteral("abgabeart"), a.getAbgabeart()},
        {QStringLiteral("filedValues"), filed},
        {QStringLiteral("filedBalance"), a.getFiledBalance()},
        {QStringLiteral("description"), a.getDescription()},
        {QStringLiteral("status"), a.getStatus()},
        {QStringLiteral("elsterTelenummer"), a.getElsterTelenummer()},
        {QStringLiteral("elsterSteuernummer"), a.getElsterSteuernummer()},
        {QStringLiteral("bescheidRueck"), a.getElsterBescheidRueck()},
        {QStringLiteral("bescheidEmail"), a.getSteuerBescheidEmail()},
        {QStringLiteral("bescheidPin"), a.getSteuerBescheidPIN()},
        {QStringLiteral("bescheidZertifikatType"), a.getBescheidZertifikatType()},
        {QStringLiteral("fallSpeicherort"), a.getFallSpeicherort()},
        {QStringLiteral("programmVersion"), a.getProgrammVersion()},
        {QStringLiteral("oxuVersand"), a.isOXUVersand()},
        {QStringLiteral("files"), files},
    };
}

// A missing key or a value that is no string reads as an empty text.
QString text(const QJsonObject& object, const char* key)
{
    return object.value(QLatin1String(key)).toString();
}

// ok is also false for valid JSON whose root is not an object, such as an array; the returned
// object is then empty.
QJsonObject parseObject(const QByteArray& content, bool* ok)
{
    QJsonParseError error;
    const QJsonDocument document = KvoPlatformApi::CheckedReader::readJson(content, CaseFileFormat::kMaxTextBytes, &error);
    *ok = error.error == QJsonParseError::NoError && document.isObject();
    return document.object();
}

} // namespace

// Works in three passes: claim the readable filing and retrieval rows, claim the documents they
// name, then build the objects. The order matters because the document ids are known only once the
// filings are parsed.
Prt_::Prt_(Steuer* steuer) : m_steuer(steuer)
{
    CaseRecordTables& tables = steuer->recordTables();
    QHash<qint64, QJsonObject> parsed;
    // Returning true from the callback takes the row over; returning false leaves it in the
    // tables, and so in the case file.
    const CaseRecordRows rows = tables.take(CaseRecordTables::kFilingRecords, [&parsed](const CaseRecordRow& row) {
        if (!isFilingKind(row.kind) && row.kind != kVaStKind && row.kind != kVaStVorjahrKind)
            return false;
        bool ok = false;
        const QJsonObject object = parseObject(row.content, &ok);
        kvoVaStDaten vast;
        // The retrieval is parsed here just to decide whether the row can be claimed. The result
        // is thrown away and the object parsed again below, since a row once claimed has to be one
        // that reads.
        if (!ok || (!isFilingKind(row.kind) && !kvoVaStDaten::fromJson(object, &vast))) {
            vn_logWarning(QStringLiteral("Abgabe %1 der Falldatei nicht lesbar, bleibt unverändert").arg(row.id));
            return false;
        }
        parsed.insert(row.id, object);
        return true;
    });

    // Collected so that a document no readable filing names is not claimed and stays in the
    // tables.
    QSet<qint64> documentIds;
    for (const CaseRecordRow& row : rows) {
        for (const QJsonValue& file : parsed.value(row.id).value(QStringLiteral("files")).toArray())
            documentIds.insert(qint64(file.toObject().value(QStringLiteral("document")).toDouble()));
    }
    QHash<qint64, QByteArray> documents;
    for (const CaseRecordRow& row : tables.take(CaseRecordTables::kDocuments, [&documentIds](const CaseRecordRow& row) {
             return isFilingKind(row.kind) && documentIds.contains(row.id);
         }))
        documents.insert(row.id, row.content);

    for (const CaseRecordRow& row : rows) {
        const QJsonObject object = parsed.value(row.id);
        if (!isFilingKind(row.kind)) {
            kvoVaStDaten vast;
            vast.m_rowId = row.id;
            kvoVaStDaten::fromJson(object, &vast);
            (row.kind == kVaStKind ? m_vast : m_vastVorjahr).append(vast);
            continue;
        }
        kvoAbgabeDaten a(row.kind, row.owner);
        a.m_id = row.id;
        // The time comes from the row's created column, not from the JSON content.
        a.m_zeitpunkt = QDateTime::fromString(row.created, Qt::ISODate);
        a.m_description = text(object, "description");
        a.m_status = object.value(QStringLiteral("status")).toInt();
        a.m_telenummer = text(object, "elsterTelenummer");
        a.m_steuernummer = text(object, "elsterSteuernummer");
        a.m_bescheidRueck = object.value(QStringLiteral("bescheidRueck")).toBool();
        a.m_bescheidEmail = text(object, "bescheidEmail");
        a.m_bescheidPin = text(object, "bescheidPin");
        a.m_zertifikatType = object.value(QStringLiteral("bescheidZertifikatType")).toInt();
        a.m_fallSpeicherort = text(object, "fallSpeicherort");
        a.m_programmVersion = text(object, "programmVersion");
        a.m_oxuVersand = object.value(QStringLiteral("oxuVersand")).toBool();
        a.m_abgabeart = object.value(QStringLiteral("abgabeart")).toInt();
        const QJsonObject filed = object.value(QStringLiteral("filedValues")).toObject();
        for (auto it = filed.constBegin(); it != filed.constEnd(); ++it)
            a.m_filedValues.insert(it.key(), it.value().toString());
        a.m_filedBalance = text(object, "filedBalance");
        for (const QJsonValue& entry : object.value(QStringLiteral("files")).toArray()) {
            const QJsonObject file = entry.toObject();
            const qint64 document = qint64(file.value(QStringLiteral("document")).toDouble());
            const int type = file.value(QStringLiteral("type")).toInt();
            // A missing index reads as -1, which the check below rejects; 0 is a valid index.
            const int index = file.value(QStringLiteral("index")).toInt(-1);
            if (!documents.contains(document) || !isFilingKind(type) || index < 0) {
                vn_logWarning(QStringLiteral("Dokument %1 der Abgabe %2 fehlt in der Falldatei").arg(document).arg(row.id));
                continue;
            }
            a.m_files.insert({type, index}, {text(file, "title"), documents.value(document), document});
        }
        m_filings.append(a);
    }
}

// Not symmetrical: the first argument is the owner stored with the filing, the second the one
// asked for. With kept 1 and asked 3 it is true, with kept 3 and asked 2 it is false.
bool Prt_::ownerMatches(int kept, int asked)
{
    if (asked == 2)
        return kept == 2;
    return kept == 1 || kept == 3;
}

// The >= lets a later entry replace an earlier one of the same time, so of two filings at 10:00
// the one kept second is returned.
kvoAbgabeDaten Prt_::getLastAbgabe(int vorgangstyp, int besitzer) const
{
    kvoAbgabeDaten last;
    for (const kvoAbgabeDaten& a : m_filings) {
        if (a.getVorgangstyp() == vorgangstyp && ownerMatches(a.getBesitzer(), besitzer)
            && (last.isEmpty() || a.getZeitpunkt() >= last.getZeitpunkt()))
            last = a;
    }
    return last;
}

QList<kvoAbgabeDaten> Prt_::getAllAbgabenExeptingFirst(int vorgangstyp, int besitzer) const
{
    QList<kvoAbgabeDaten> matching;
    for (const kvoAbgabeDaten& a : m_filings) {
        if (a.getVorgangstyp() == vorgangstyp && ownerMatches(a.getBesitzer(), besitzer))
            matching.append(a);
    }
    // Latest first; stable, so of two at one time the later kept comes first.
    std::reverse(matching.begin(), matching.end());
    std::stable_sort(matching.begin(), matching.end(), [](const kvoAbgabeDaten& x, const kvoAbgabeDaten& y) {
        return x.getZeitpunkt() > y.getZeitpunkt();
    });
    // After the sort the first entry is the one getLastAbgabe returns, as both prefer the later
    // kept at equal times. Kept A 10:00, B 10:00, C 9:00: reversed C, B, A, sorted B, A, C, and B
    // is dropped. The two tie rules must stay in step, or a filing would show up twice or not at
    // all.
    if (!matching.isEmpty())
        matching.removeFirst();
    return matching;
}

QList<kvoAbgabeDaten> Prt_::getAllAbgabeDaten(int besitzer) const
{
    QList<kvoAbgabeDaten> all;
    std::copy_if(m_filings.cbegin(), m_filings.cend(), std::back_inserter(all),
                 [besitzer](const kvoAbgabeDaten& a) { return ownerMatches(a.getBesitzer(), besitzer); });
    return all;
}

// Fills in ids that are still 0 and leaves others alone, so a filing already kept can pass through
// again and just its new files get an id. Filings and documents draw from separate tables, so
// their ids may coincide.
void Prt_::giveIds(kvoAbgabeDaten& abgabe)
{
    if (abgabe.m_id == 0)
        abgabe.m_id = m_steuer->newRecordId(CaseRecordTables::kFilingRecords);
    for (auto& file : abgabe.m_files) {
        if (file.documentId == 0)
            file.documentId = m_steuer->newRecordId(CaseRecordTables::kDocuments);
    }
}

// The defaults build on each other: the process kind must be settled before the description, which
// is made for prints alone, and so must the time, which the description quotes.
void Prt_::saveAbgabe(kvoAbgabeDaten& abgabe)
{
    if (abgabe.isEmpty())
        abgabe.setVorgangstyp(kvoAbgabeDaten::Druck);
    if (!abgabe.getZeitpunkt().isValid())
        abgabe.setZeitpunkt(QDateTime::currentDateTime());
    if (abgabe.getBesitzer() < 1 || abgabe.getBesitzer() > 3)
        abgabe.setBesitzer(3);
    if (abgabe.getStatus() == 0)
        abgabe.setStatus(2);
    if (abgabe.getVorgangstyp() == kvoAbgabeDaten::Druck && abgabe.getDescription().isEmpty())
        abgabe.setDescription(
            QStringLiteral("Ausdruck vom %1").arg(abgabe.getZeitpunkt().toString(QStringLiteral("dd.MM.yyyy hh:mm"))));
    // Clearing the id makes this a new filing even when the caller passes a copy of one already
    // kept; replacing is the job of update.
    abgabe.m_id = 0;
    giveIds(abgabe);
    m_filings.append(abgabe);
    // Other process kinds leave both date properties as they are.
    if (abgabe.getVorgangstyp() == kvoAbgabeDaten::Druck)
        m_steuer->setProperty(QStringLiteral("AbgabeGedrucktAmDatum"), DatenTyp(abgabe.getZeitpunkt().date()));
    else if (abgabe.getVorgangstyp() == kvoAbgabeDaten::ElsterVersand)
        m_steuer->setProperty(QStringLiteral("AbgabeUebertragenAmDatum"), DatenTyp(abgabe.getZeitpunkt().date()));
    // The stamp is read after the case is marked changed, so that it covers this change.
    // unsavedAbgabe later compares it with the stamp at which the changes were cleared.
    changed();
    m_keptStamp = m_steuer->changeStamp();
    m_keptId = abgabe.m_id;
}

// Replacing keeps the filing's place in the list, and with it its rank among filings of equal
// time. The date properties and the mark for unsavedAbgabe are touched only when the filing turns
// out to be new. The argument is altered in both cases: it takes the owner and any ids given.
void Prt_::update(kvoAbgabeDaten& abgabe, int besitzer)
{
    abgabe.setBesitzer(besitzer);
    for (kvoAbgabeDaten& kept : m_filings) {
        if (abgabe.m_id != 0 && kept.m_id == abgabe.m_id) {
            giveIds(abgabe);
            kept = abgabe;
            changed();
            return;
        }
    }
    saveAbgabe(abgabe);
}

// A filing with id 0 was never kept and matches nothing. The documents of the dropped filing go
// with it, because writeRecords writes the files of kept filings only.
bool Prt_::remove(const kvoAbgabeDaten& abgabe)
{
    for (int i = 0; i < m_filings.size(); ++i) {
        if (abgabe.m_id != 0 && m_filings.at(i).m_id == abgabe.m_id) {
            m_filings.removeAt(i);
            changed();
            return true;
        }
    }
    return false;
}

kvoAbgabeDaten Prt_::unsavedAbgabe() const
{
    // Stamp 0 means nothing was kept since loading. With a filing kept at stamp 5 and the changes
    // cleared at 7, the filing is already saved and the answer is empty.
    if (m_keptStamp == 0 || m_keptStamp < m_steuer->clearedStamp())
        return kvoAbgabeDaten();
    for (const kvoAbgabeDaten& kept : m_filings) {
        if (kept.m_id == m_keptId)
            return kept;
    }
    // Reached when the filing was removed again; an earlier unsaved one is not looked for.
    return kvoAbgabeDaten();
}

// Measures the same compact JSON that writeRecords stores, so the size tested is the size written.
bool Prt_::fitsOneValue(const kvoVaStDaten& daten)
{
    return QJsonDocument(daten.toJson()).toJson(QJsonDocument::Compact).size() <= kvoAbgabeDaten::kMaxFileBytes;
}

bool Prt_::addVaStDaten(const kvoVaStDaten& daten)
{
    if (!fitsOneValue(daten))
        return false;
    // A copy is needed because adopt empties its target before it reads the list. The row id of
    // the new entry is reset to 0 so that a copy of a kept retrieval gets a row of its own.
    QList<kvoVaStDaten> list = m_vast;
    list.append(daten);
    list.last().m_rowId = 0;
    adopt(m_vast, list);
    return true;
}

void Prt_::setVastDatenList(const QList<kvoVaStDaten>& list)
{
    adopt(m_vast, list);
}

void Prt_::setVastDatenVorjahrList(const QList<kvoVaStDaten>& list)
{
    adopt(m_vastVorjahr, list);
}

// Replaces the whole target; the list must not be the target itself, which is cleared first.
// Entries that carry a row id keep it, so a list fetched, edited and set again stays in its rows.
// An entry too large is left out and logged while the rest are taken.
void Prt_::adopt(QList<kvoVaStDaten>& target, const QList<kvoVaStDaten>& list)
{
    target.clear();
    for (kvoVaStDaten daten : list) {
        if (!fitsOneValue(daten)) {
            vn_logWarning(QStringLiteral("Vorausgefüllte Daten zu groß für die Falldatei, nicht übernommen"));
            continue;
        }
        if (daten.m_rowId == 0)
            daten.m_rowId = m_steuer->newRecordId(CaseRecordTables::kFilingRecords);
        target.append(daten);
    }
    changed();
}

// Compares stored text forms, the form the hint was recorded in. The hints themselves stay with
// their retrieval, so one that is settled now returns if the field is changed to another value
// later.
QList<kvoVaStDUEHintInfo> Prt_::getVastDUEHintInfoList() const
{
    QList<kvoVaStDUEHintInfo> open;
    for (const kvoVaStDaten& daten : m_vast) {
        for (const kvoVaStDUEHintInfo& hint : daten.getVastDUEHintInfoList()) {
            if (m_steuer->getValue(hint.datenpfad).toStorageText() != hint.wertBeleg)
                open.append(hint);
        }
    }
    return open;
}

// Writes the full history from memory. The document id links a file's entry in the filing's JSON
// to its row of documents, and both rows carry the filing's owner and time.
bool Prt_::writeRecords(CaseRecordTables* tables) const
{
    for (const kvoAbgabeDaten& a : m_filings) {
        QJsonArray files;
        for (auto it = a.m_files.cbegin(); it != a.m_files.cend(); ++it) {
            files.append(QJsonObject{{QStringLiteral("type"), it.key().first},
                                     {QStringLiteral("index"), it.key().second},
                                     {QStringLiteral("title"), it->title},
                                     {QStringLiteral("document"), double(it->documentId)}});
            tables->append(CaseRecordTables::kDocuments,
                           {it->documentId, a.getBesitzer(), it.key().first, isoTime(a.getZeitpunkt()), it->content});
        }
        tables->append(CaseRecordTables::kFilingRecords,
                       {a.m_id, a.getBesitzer(), a.getVorgangstyp(), isoTime(a.getZeitpunkt()),
                        QJsonDocument(filingJson(a, files)).toJson(QJsonDocument::Compact)});
    }
    // The row kind alone records which list a retrieval belongs to; the owner column is set to 3
    // for all of them.
    for (const auto& list : {std::make_pair(kVaStKind, &m_vast), std::make_pair(kVaStVorjahrKind, &m_vastVorjahr)}) {
        for (const kvoVaStDaten& daten : *list.second) {
            tables->append(CaseRecordTables::kFilingRecords,
                           {daten.m_rowId, 3, list.first, isoTime(daten.getAbholzeitpunkt()),
                            QJsonDocument(daten.toJson()).toJson(QJsonDocument::Compact)});
        }
    }
    return true;
}

void Prt_::changed()
{
    m_steuer->SetSichernNoetig();
}

// The first call claims the history's rows through the constructor; later calls return the same
// object. The static_cast relies on nothing but a Prt_ being registered under kKeeper.
Prt_* Steuer::Prt()
{
    if (auto* keeper = static_cast<Prt_*>(recordKeeper(kKeeper)))
        return keeper;
    return static_cast<Prt_*>(addRecordKeeper(kKeeper, std::make_unique<Prt_>(this)));
}
