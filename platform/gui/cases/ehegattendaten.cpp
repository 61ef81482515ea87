/*
 * Moves one person's data between the taxpayer's and the spouse's place, within a case or across
 * two. vn_trennenZusammenfuehren() decides whose data go where; DatendesEheGattenkopieren() then
 * reads the source completely, removes the target person's records and writes. The person record
 * has different field names in the two places and is mapped through kPersonFields, while the other
 * records are copied entry by entry between paths that differ in [M] or [F]. KopiereSteuerPtr()
 * works on a larger scale and copies a whole case into another slot.
 */
#include "gui/cases/ehegattendaten.h"

#include "core/case/steuer.h"
#include "core/data/datentyp.h"
#include "core/model/datenbaseentry.h"
#include "interview/formcatalog.h"
#include "interview/recorddef.h"

#include <memory>

namespace {

// Both records lie under "[M]", the spouse's too, so neither path can be had from the other by
// swapping the marker.
const QString kTaxpayerRecord = QStringLiteral("Aa_[M]\\Aa0001_");
const QString kSpouseRecord = QStringLiteral("Aa_[M]\\Aa0006_");

// How a field of the spouse record relates to the taxpayer's.
enum class FieldKind {
    Own,      // the person's own value
    Name,     // the spouse's only where it differs from the taxpayer's
    Address,  // the spouse's only with "aa6_abweichendeAnschrift"
};

// The table of these is also used by position: DatendesEheGattenkopieren() collects one value for
// each row, and writePerson() finds the field of value i in row i.
struct PersonField
{
    const char* taxpayer;
    const char* spouse;
    FieldKind kind;
};

// Each "aa1_" field of a person and its "aa6_" twin.
const PersonField kPersonFields[] = {
    {"aa1_Anrede", "aa6_Anrede", FieldKind::Own},
    {"aa1_Titel", "aa6_Titel", FieldKind::Own},
    {"aa1_Vorname", "aa6_Vorname", FieldKind::Own},
    {"aa1_Name", "aa6_abweichenderFName", FieldKind::Name},
    {"aa1_Geburtsdatum", "aa6_Geburtsdatum", FieldKind::Own},
    {"aa1_IdentifikationsnummerString", "aa6_IdentifikationsnummerString", FieldKind::Own},
    {"aa1_AusgeuebterBeruf", "aa6_AusgeuebterBeruf", FieldKind::Own},
    {"aa1_Religion", "aa6_Religion", FieldKind::Own},
    {"aa1_Strasse", "aa6_Strasse", FieldKind::Address},
    {"aa1_Hausnummer", "aa6_Hausnummer", FieldKind::Address},
    {"aa1_Hausnummerzusatz", "aa6_Hausnummerzusatz", FieldKind::Address},
    {"aa1_Adressergaenzung", "aa6_Adressergaenzung", FieldKind::Address},
    {"aa1_Postleitzahl", "aa6_Postleitzahl", FieldKind::Address},
    {"aa1_Wohnort", "aa6_Wohnort", FieldKind::Address},
    {"_aa1_Bundesland", "_aa6_Bundesland", FieldKind::Address},
    {"aa1_Telefon", "aa6_Telefon", FieldKind::Own},
    {"aa1_eMail", "aa6_eMail", FieldKind::Own},
};
const QString kOtherAddress = QStringLiteral("aa6_abweichendeAnschrift");

// For the family name this gives "Aa_[M]\Aa0001_\aa1_Name" for the taxpayer and
// "Aa_[M]\Aa0006_\aa6_abweichenderFName" for any other owner.
QString fieldPath(int owner, const PersonField& field)
{
    return (owner == BesitzerMann ? kTaxpayerRecord : kSpouseRecord) + QLatin1Char('\\')
           + QLatin1String(owner == BesitzerMann ? field.taxpayer : field.spouse);
}

QString taxpayerPath(const PersonField& field)
{
    return fieldPath(BesitzerMann, field);
}

bool hasContent(const DatenTyp& value)
{
    return !value.toQString().isEmpty();
}

// The value someone entered at the path; an empty one where the record only
// has its start value (the spouse's state 17 means "as the taxpayer").
DatenTyp storedValue(const Steuer* steuer, const QString& path)
{
    // The last backslash parts record and field: "Aa_[M]\Aa0001_\aa1_Name" is the field "aa1_Name"
    // in the record "Aa_[M]\Aa0001_".
    const int split = path.lastIndexOf(QLatin1Char('\\'));
    // The cast is there to call GetDB(); the record is only read.
    const DatenBase* record = const_cast<Steuer*>(steuer)->GetDB(path.left(split));
    return record && record->fieldNames().contains(path.mid(split + 1)) ? steuer->getValue(path) : DatenTyp();
}

// The owner's value of the field as it applies: a spouse without a name or
// address of their own has the taxpayer's.
DatenTyp appliedValue(const Steuer* steuer, int owner, const PersonField& field)
{
    if (owner == BesitzerFrau) {
        // A name of their own is enough for the name to apply, but for the address the flag
        // decides and not the content. With the flag set and an empty "aa6_Strasse" the result is
        // empty, not the taxpayer's street, so two addresses are never mixed.
        const bool own = field.kind == FieldKind::Own
                         || (field.kind == FieldKind::Name && hasContent(storedValue(steuer, fieldPath(owner, field))))
                         || (field.kind == FieldKind::Address
                             && steuer->getValue(kSpouseRecord + QLatin1Char('\\') + kOtherAddress).toInt() == 1);
        if (!own)
            return storedValue(steuer, taxpayerPath(field));
    }
    return storedValue(steuer, fieldPath(owner, field));
}

bool sameText(const DatenTyp& a, const DatenTyp& b)
{
    return a.toQString() == b.toQString();
}

// Writes the person values into the owner's place of the case (whose
// person record is empty): the spouse keeps a name and an address only
// where they differ from the case's taxpayer.
void writePerson(Steuer* steuer, int owner, const QList<DatenTyp>& values)
{
    // The flag covers the address as a whole, so a first pass looks for any difference before
    // anything is written. If only the house number differs, say 7 instead of 5, the street and
    // town are written for the spouse as well.
    bool otherAddress = false;
    for (int i = 0; i < values.size(); ++i) {
        const PersonField& field = kPersonFields[i];
        if (owner == BesitzerFrau && field.kind == FieldKind::Address && hasContent(values.at(i))
            && !sameText(values.at(i), storedValue(steuer, taxpayerPath(field))))
            otherAddress = true;
    }
    for (int i = 0; i < values.size(); ++i) {
        const PersonField& field = kPersonFields[i];
        const DatenTyp& value = values.at(i);
        // An equal name stays unwritten, so appliedValue() goes on taking the taxpayer's and
        // follows later changes to it.
        if (owner == BesitzerFrau && field.kind == FieldKind::Name
            && sameText(value, storedValue(steuer, taxpayerPath(field))))
            continue;
        if (owner == BesitzerFrau && field.kind == FieldKind::Address && !otherAddress)
            continue;
        if (hasContent(value))
            steuer->setValue(fieldPath(owner, field), value);
    }
    // Reached only for a spouse, as the first pass sets otherAddress for no one else.
    if (otherAddress)
        steuer->setValue(kSpouseRecord + QLatin1Char('\\') + kOtherAddress, DatenTyp(true));
}

void removeRecord(Steuer* steuer, const QString& path)
{
    DatenBase::removeWithData(steuer->GetDB(path));
}

bool isPersonRecord(const QString& path)
{
    return path == kTaxpayerRecord || path == kSpouseRecord;
}

} // namespace

// The person record comes first and the others follow in catalog order. The copying relies on
// both: it treats index 0 apart and takes index i to mean the same record for either owner.
QStringList vn_ehegattenRecordPaths(int owner)
{
    // For any other owner the list is empty, so deleting does nothing and copying stops before it
    // changes anything.
    if (owner != BesitzerMann && owner != BesitzerFrau)
        return {};
    QStringList paths{owner == BesitzerMann ? kTaxpayerRecord : kSpouseRecord};
    for (const auto& record : FormCatalog::instance().records()) {
        if (!record->persons.contains(QStringLiteral("F")) || record->isListEntry())
            continue;
        QString path = record->path;
        if (owner == BesitzerFrau)
            path.replace(path.indexOf(QLatin1String("[M]")), 3, QStringLiteral("[F]"));
        // A record below another of the owner's goes with it.
        bool inside = false;
        // The added backslash keeps a mere common beginning from counting: "X\Ab" does not lie
        // inside "X\A". Only paths taken so far are compared, so an outer record has to come
        // before its inner ones in the catalog.
        for (const QString& outer : paths)
            inside = inside || (!isPersonRecord(outer) && path.startsWith(outer + QLatin1Char('\\')));
        if (!inside)
            paths.append(path);
    }
    return paths;
}

bool KopiereSteuerPtr(ProjektIndex from, ProjektIndex to, bool)
{
    Steuer* source = GetSteuerPtr(from);
    if (!source || !to.isValid() || from == to)
        return false;
    // The copy is built apart from the slots and installed as the last step, so giving up on the
    // way leaves the target slot as it was.
    auto copy = std::make_unique<Steuer>(source->programMode(), source->taxYear());
    source->forEachValue([&copy](const QString& path, const DatenTyp& value) {
        copy->setValue(path, value);
        return true;
    });
    copy->setProperties(source->properties());
    copy->setPreviousYearMark(source->previousYearMark());
    copy->setDatenuebernahmeVeranlagungsjahr(source->getDatenuebernahmeVeranlagungsjahr());
    for (auto it = source->dueStatuses().cbegin(); it != source->dueStatuses().cend(); ++it)
        copy->setDueStatus(it.key(), it.value());
    copy->setEditingStatuses(source->editingStatuses());
    copy->setMainFilter(source->getMainFilter());
    copy->setSubFilter(source->getSubFilter());
    for (auto it = source->visitedNodes().cbegin(); it != source->visitedNodes().cend(); ++it)
        copy->addVisitedNode(vnPath(it.key()), it.value());
    CaseRecordTables tables;
    if (!source->collectRecordTables(&tables))
        return false;
    copy->setRecordTables(tables);
    // Follows the setters, so a need to save that they may have noted does not stick to the fresh
    // copy.
    copy->ClearSichernNoetig();
    // Ownership of the copy passes to the slot here.
    return CaseSlots::install(to, std::move(copy)) != nullptr;
}

// A spouse who shares the taxpayer's name or address keeps them as their
// own before the taxpayer's data go.
void keepSpouseOwnNameAndAddress(Steuer* steuer)
{
    if (!steuer->GetDB(kSpouseRecord))
        return;
    bool hasAddress = false;
    for (const PersonField& field : kPersonFields) {
        if (field.kind == FieldKind::Own)
            continue;
        // Gives the taxpayer's value where the spouse has none of their own; writing it into the
        // spouse's field makes it independent of the taxpayer's record.
        const DatenTyp value = appliedValue(steuer, BesitzerFrau, field);
        if (!hasContent(value))
            continue;
        steuer->setValue(fieldPath(BesitzerFrau, field), value);
        hasAddress = hasAddress || field.kind == FieldKind::Address;
    }
    // Set after the loop on purpose: once the flag is on, appliedValue() reads the address from
    // the spouse's own fields, and those not yet filled would come back empty instead of with the
    // taxpayer's value.
    if (hasAddress)
        steuer->setValue(kSpouseRecord + QLatin1Char('\\') + kOtherAddress, DatenTyp(true));
}

void DatendesEheGattenloeschen(Steuer* steuer, int owner, bool)
{
    if (!steuer)
        return;
    // Has to happen before the removal, because the values come from the record about to go. The
    // other direction needs no such step, as the taxpayer's values never fall back on the
    // spouse's.
    if (owner == BesitzerMann)
        keepSpouseOwnNameAndAddress(steuer);
    for (const QString& path : vn_ehegattenRecordPaths(owner))
        removeRecord(steuer, path);
}

void DatendesEheGattenkopieren(Steuer* from, Steuer* to, int fromOwner, int toOwner, const QDate&)
{
    const QStringList sources = vn_ehegattenRecordPaths(fromOwner);
    const QStringList targets = vn_ehegattenRecordPaths(toOwner);
    if (!from || !to || sources.isEmpty() || targets.isEmpty())
        return;
    // Read first: source and target may be the same case.
    QList<DatenTyp> person;
    // Takes the values as they apply, so a spouse brings along a name and address shared with the
    // old taxpayer, which the new place may not have.
    for (const PersonField& field : kPersonFields)
        person.append(appliedValue(from, fromOwner, field));
    QList<QList<DatenBase::Entry>> records;
    for (int i = 1; i < sources.size(); ++i) {
        const DatenBase* record = from->GetDB(sources.at(i));
        // A missing record still adds an empty list, which keeps records.at(i - 1) in step with
        // sources.at(i).
        records.append(record ? record->allValues() : QList<DatenBase::Entry>());
    }

    // The target person's records go even where the source has nothing to put in their place, so
    // no old entries mix with the new person's.
    for (const QString& path : targets)
        removeRecord(to, path);
    // For a spouse this compares with the taxpayer of the target case, whose record was not among
    // those removed.
    writePerson(to, toOwner, person);
    // Starts at 1 because the person record was handled above: targets.at(1) receives
    // records.at(0), which was read from sources.at(1).
    for (int i = 1; i < targets.size(); ++i) {
        for (const DatenBase::Entry& entry : records.at(i - 1))
            to->setValue(targets.at(i) + QLatin1Char('\\') + entry.path, entry.value);
    }
}

bool vn_copySteuerPtr(ProjektIndex from, ProjektIndex to, int)
{
    return KopiereSteuerPtr(from, to, true);
}

namespace {

ProjektIndex& orgSteuerPtrIndex()
{
    // Created on first use instead of at program start; the getter and the setter below share this
    // one index.
    static ProjektIndex index = ProjektIndex::defaultIndex();
    return index;
}

} // namespace

ProjektIndex vn_getOrgSteuerPtrIndex()
{
    return orgSteuerPtrIndex();
}

void vn_setOrgSteuerPtrIndex(ProjektIndex index)
{
    orgSteuerPtrIndex() = index;
}

bool vn_trennenZusammenfuehren(int kind, ProjektIndex partnerSlot, const QDate& marriedSince)
{
    // Without a target slot the active case receives the data.
    return vn_trennenZusammenfuehren(kind, partnerSlot, ProjektIndex::activeIndex(), marriedSince);
}

bool vn_trennenZusammenfuehren(int kind, ProjektIndex partnerSlot, ProjektIndex targetSlot, const QDate& marriedSince)
{
    Steuer* active = GetSteuerPtr(targetSlot);
    Steuer* partner = GetSteuerPtr(partnerSlot);
    // Both slots must hold a case, and not the same one; the check comes before anything is
    // changed.
    if (!active || !partner || partner == active)
        return false;
    if (kind == TrennenZusammenfuehrenTrennen) {
        // The partner's spouse becomes the active case's own person, alone.
        DatendesEheGattenkopieren(partner, active, BesitzerFrau, BesitzerMann, QDate());
        return true;
    }
    // Tells which person of the partner's case moves in; in the target that person takes the
    // spouse's place. The partner's case itself is only read.
    int partnerOwner = BesitzerKeiner;
    if (kind == TrennenZusammenfuehrenHeiratStpfl)
        partnerOwner = BesitzerMann;
    else if (kind == TrennenZusammenfuehrenHeiratEhegatte)
        partnerOwner = BesitzerFrau;
    else
        return false;
    // An unknown kind has returned by now, so the target is changed only for one of the two
    // marriage kinds.
    DatendesEheGattenkopieren(partner, active, partnerOwner, BesitzerFrau, marriedSince);
    // These fields belong to the target's own taxpayer, whose record the copy into the spouse's
    // place leaves alone.
    active->setValue(kTaxpayerRecord + QStringLiteral("\\aa1_Familienstand"), DatenTyp(1));
    active->setValue(kTaxpayerRecord + QStringLiteral("\\aa1_beideEintragen"), DatenTyp(true));
    // Without a valid date, one already entered in the case stays.
    if (marriedSince.isValid())
        active->setValue(kTaxpayerRecord + QStringLiteral("\\aa1_VerheiratetSeit"), DatenTyp(marriedSince));
    return true;
}
