#include "elster/retrieval/vastretrieval.h"

#include "core/case/steuer.h"
#include "core/data/datentyp.h"
#include "core/data/eurotype.h"
#include "elster/history/prt.h"
#include "elster/taxoffice/taxofficeinbox.h"
#include "interview/casevaluesstep.h"
#include "interview/fieldcheck.h"
#include "interview/formcatalog.h"
#include "interview/recorddef.h"
#include "interview/personenlist.h"

#include <QHash>

#include <cstdlib>

namespace {

// The values of one receipt taken over, as the sums and the last values see
// them.
struct Source
{
    QString id;
    int person = 0;
    QList<QPair<QString, QString>> values;
};

// A later version of a receipt (same id) replaces the earlier in its place.
void upsert(QList<Source>& sources, const Source& source)
{
    for (Source& kept : sources) {
        if (kept.id == source.id) {
            kept = source;
            return;
        }
    }
    sources.append(source);
}

// What the receipts together give a field of the case: the sum of the
// amounts, else the last value; empty when no receipt names it.
struct Resolved
{
    QString value;
    QStringList receiptIds;
    // An amount that is no plain amount, or a sum beyond what the
    // computation takes: the field's value (the text met) is not known.
    bool readable = true;
    QString unreadable;
};

Resolved resolve(const QList<Source>& sources, const FormCatalog& catalog, const QString& casePath, const FieldDef& field)
{
    Resolved resolved;
    qint64 cents = 0;
    for (const Source& source : sources) {
        for (const auto& value : source.values) {
            if (TaxOfficeReceipt::casePath(catalog, value.first, source.person) != casePath)
                continue;
            resolved.receiptIds.append(source.id);
            if (field.typ != DatenTyp::Amount) {
                resolved.value = value.second;
                continue;
            }
            bool ok = false;
            cents += EuroType::fromPlainText(value.second, &ok).cents();
            if (resolved.readable && (!ok || std::llabs(cents) > FieldCheck::maxAmountCents())) {
                resolved.readable = false;
                resolved.unreadable = value.second;
            }
        }
    }
    if (field.typ == DatenTyp::Amount && !resolved.receiptIds.isEmpty())
        resolved.value = DatenTyp::amount(EuroType::fromCents(cents).toDouble()).toStorageText();
    return resolved;
}

// The stored text of the field in the case; empty when nothing is stored.
QString storedText(Steuer& steuer, const QString& casePath)
{
    const int cut = casePath.lastIndexOf(QLatin1Char('\\'));
    const DatenBase* record = steuer.GetDB(casePath.left(cut));
    if (!record || !record->fieldNames().contains(casePath.mid(cut + 1)))
        return QString();
    return steuer.getValue(casePath).toStorageText();
}

const FormDef* formOfRecord(const FormCatalog& catalog, const QString& recordPath)
{
    for (const auto& form : catalog.forms()) {
        if (form->recordPath == recordPath)
            return form.get();
    }
    return nullptr;
}

} // namespace

QList<VaStReceipt> VaStListing::newReceipts() const
{
    QList<VaStReceipt> fresh;
    for (const VaStReceipt& receipt : receipts) {
        if (receipt.isNew)
            fresh.append(receipt);
    }
    return fresh;
}

VaStRetrieval::VaStRetrieval(ProjektIndex slot, const TaxOfficeFolder& folder, const FormCatalog& catalog)
    : m_slot(slot), m_receiptFolder(folder.path(TaxOfficeFolder::Inbox)), m_catalog(catalog)
{
}

VaStRetrieval::VaStRetrieval(ProjektIndex slot) : VaStRetrieval(slot, TaxOfficeFolder(), FormCatalog::instance())
{
}

VaStRetrieval VaStRetrieval::overReceiptFolder(ProjektIndex slot, const QString& folder)
{
    VaStRetrieval retrieval(slot);
    retrieval.m_receiptFolder = folder;
    return retrieval;
}

VaStListing VaStRetrieval::list() const
{
    VaStListing listing;
    Steuer* steuer = GetSteuerPtr(m_slot);
    if (!steuer)
        return listing;
    QStringList idnrs;
    const PersonenList* persons = PN(m_slot, 0);
    for (int index = 0; index < 2; ++index) {
        const Person* person = persons->getPerson(index);
        idnrs.append(person ? TaxOfficeReceipt::normalizedIdNr(person->getIdNr()) : QString());
    }
    QHash<QString, QString> takenHashes;  // receipt id -> hash of the version taken over
    for (const kvoVaStDaten& daten : steuer->Prt()->getVastDatenList()) {
        for (const kvoVaStBeleg& beleg : daten.getBelegeList()) {
            if (beleg.isAssumed())
                takenHashes.insert(beleg.getBelegID(), beleg.getHashwert());
        }
    }

    for (const TaxOfficeInboxEntry& entry : TaxOfficeInbox::readFolder(m_receiptFolder, m_catalog)) {
        const TaxOfficeReceipt& receipt = entry.receipt;
        const int person = receipt.idnr.isEmpty() ? -1 : int(idnrs.indexOf(receipt.idnr));
        // Receipts of other people are none of this case's business.
        if (person < 0 && FieldCheck::isValidIdNr(receipt.idnr))
            continue;
        if (!entry.valid) {
            listing.problems.append({receipt.fileName, entry.problem});
            continue;
        }
        if (receipt.year != steuer->taxYear()) {
            listing.problems.append(
                {receipt.fileName, KvoServices::MessageText(QStringLiteral("Der Beleg gehört zum Steuerjahr %1."))
                                       .arg(QString::number(receipt.year))});
            continue;
        }
        VaStReceipt found;
        found.receipt = receipt;
        found.person = person;
        const auto taken = takenHashes.constFind(receipt.id);
        found.isNew = taken == takenHashes.cend() || *taken != receipt.hash;
        found.isCorrection = taken != takenHashes.cend() && *taken != receipt.hash;
        listing.receipts.append(found);
    }
    return listing;
}

bool VaStRetrieval::hasNewReceipts() const
{
    return !list().newReceipts().isEmpty();
}

VaStTakeover VaStRetrieval::takeOver(const QList<VaStReceipt>& receipts)
{
    VaStTakeover result;
    Steuer* steuer = GetSteuerPtr(m_slot);
    if (!steuer) {
        result.problem = QStringLiteral("Es ist kein Fall geöffnet.");
        return result;
    }
    if (receipts.isEmpty()) {
        result.stored = true;
        return result;
    }
    Prt_* prt = steuer->Prt();

    QList<Source> before;
    for (const kvoVaStDaten& daten : prt->getVastDatenList()) {
        for (const kvoVaStBeleg& beleg : daten.getBelegeList()) {
            TaxOfficeReceipt earlier;
            KvoServices::MessageText ignored;
            if (beleg.isAssumed() && TaxOfficeReceipt::fromJson(beleg.getData(), m_catalog, &earlier, &ignored))
                upsert(before, {earlier.id, beleg.getPerson(), earlier.values});
        }
    }
    QList<Source> after = before;
    QStringList touched;
    QHash<QString, QString> fieldPathOf;  // case path -> field path
    for (const VaStReceipt& receipt : receipts) {
        upsert(after, {receipt.receipt.id, receipt.person, receipt.receipt.values});
        for (const auto& value : receipt.receipt.values) {
            const QString path = TaxOfficeReceipt::casePath(m_catalog, value.first, receipt.person);
            if (!fieldPathOf.contains(path)) {
                touched.append(path);
                fieldPathOf.insert(path, value.first);
            }
        }
    }

    struct Write
    {
        QString path;
        DatenTyp value;
        unsigned long status;
    };
    QList<Write> writes;
    QStringList kept;
    for (const QString& path : touched) {
        const RecordDef* record = nullptr;
        const FieldDef* field = TaxOfficeReceipt::fieldOf(m_catalog, fieldPathOf.value(path), &record);
        if (!field)
            continue;
        const Resolved was = resolve(before, m_catalog, path, *field);
        const Resolved now = resolve(after, m_catalog, path, *field);
        if (!now.readable) {
            result.problem = KvoServices::MessageText(
                                 QStringLiteral("Die Belege wurden nicht übernommen: Den Wert %1 für das Feld %2 kann das "
                                                "Programm nicht als Betrag übernehmen (höchstens %3)."))
                                 .arg(now.unreadable)
                                 .arg(field->caption)
                                 .arg(EuroType::fromCents(FieldCheck::maxAmountCents())
                                          .getText(2, EuroType::Grouped | EuroType::CurrencySign));
            return result;
        }
        const QString current = storedText(*steuer, path);
        if (current == now.value)
            continue;
        const FormDef* form = formOfRecord(m_catalog, record->path);
        if (current.isEmpty() || current == was.value) {
            const unsigned long internal = form ? 0UL : static_cast<unsigned long>(DatenBase::InternalValue);
            writes.append({path, DatenTyp::fromStorageText(field->typ, now.value), DatenBase::FromReceipt | internal});
            continue;
        }
        kept.append(path);
        kvoVaStDUEHintInfo hint;
        hint.datenpfad = path;
        hint.feld = field->caption;
        const bool spouse = path != fieldPathOf.value(path);
        hint.formular = form ? form->title : QString();
        hint.dlgPath = form ? FormCatalog::dialogPathFor(*form, spouse ? BesitzerFrau : BesitzerMann, 0) : QString();
        hint.wertFall = current;
        hint.wertBeleg = now.value;
        hint.textFall = FieldCheck::shownText(*field, steuer->getValue(path));
        hint.textBeleg = FieldCheck::shownText(*field, DatenTyp::fromStorageText(field->typ, now.value));
        hint.belegIds = now.receiptIds;
        hint.belegIds.removeDuplicates();
        result.hints.append(hint);
    }

    const QDateTime now = QDateTime::currentDateTime();
    kvoVaStDaten daten;
    daten.setAbholzeitpunkt(now);
    QList<kvoVaStBeleg> belege;
    for (const VaStReceipt& receipt : receipts) {
        kvoVaStBeleg beleg;
        beleg.setBelegID(receipt.receipt.id);
        beleg.setBelegart(receipt.receipt.kind);
        beleg.setJahr(receipt.receipt.year);
        beleg.setSteuerIdNr(receipt.receipt.idnr);
        beleg.setLfdNr(belege.size() + 1);
        beleg.setPerson(receipt.person);
        beleg.setHashwert(receipt.receipt.hash);
        beleg.setAbholzeitpunkt(now);
        beleg.setTransferticket(receipt.receipt.fileName);
        beleg.setDataAction(receipt.isCorrection ? 2 : 1);
        beleg.setAssumed(true);
        beleg.setData(receipt.receipt.toJson());
        belege.append(beleg);
    }
    daten.setBelegeList(belege);
    daten.setVastDUEHintInfoList(result.hints);
    if (!prt->addVaStDaten(daten)) {
        result.hints.clear();
        result.problem = QStringLiteral("Die Belege sind zu umfangreich, um im Fall gespeichert zu werden.");
        return result;
    }
    const unsigned long receiptBits = DatenBase::FromReceipt | DatenBase::KeptAgainstReceipt | DatenBase::InternalValue;
    // The values taken over are one undo step, as a takeover of bookings
    // is; the receipts stay received.
    QStringList written;
    for (const Write& write : writes)
        written.append(write.path);
    const CaseValuesStep step(m_slot, written);
    for (const Write& write : writes) {
        steuer->setValue(write.path, write.value);
        steuer->setValueStatus(write.path, write.status, receiptBits & ~write.status);
    }
    for (const QString& path : kept)
        steuer->setValueStatus(path, DatenBase::KeptAgainstReceipt, receiptBits & ~DatenBase::KeptAgainstReceipt);
    if (!writes.isEmpty()) {
        steuer->UpdateAll();
        step.record();
    }
    result.stored = true;
    result.receipts = receipts.size();
    result.values = writes.size();
    return result;
}
