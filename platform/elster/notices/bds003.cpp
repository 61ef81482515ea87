/*
 * Holds the check of a tax notice for one person: for each notice variable the office's value, the
 * value as filed and the program's current one, with the marks and texts of an objection.
 * registerRecordClass ties the record to its paths and to loading and saving of the case, where
 * its state travels as one JSON row per owner. readSteuerbescheid fills the values from an
 * electronic notice, readDaten from another record. calcDeltaSteuer then grades the differences
 * and has to run after either of them, as neither calls it. Setters mark the case as changed only
 * when a value really differs.
 */
#include "elster/notices/bds003.h"

#include "base/log/vnlog.h"
#include "core/case/casefileformat.h"
#include "core/case/caserecords.h"
#include "core/case/casestore.h"
#include "core/case/steuer.h"
#include "core/data/datentyp.h"
#include "core/model/recordclasses.h"
#include "core/text/checkedreader.h"
#include "elster/notices/elsterbds.h"

#include <algorithm>

#include <QJsonArray>
#include <QJsonValue>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Written into the stored JSON; fromJson refuses content that carries another format name.
const QString kFormat = QStringLiteral("fenu-bescheidpruefung");
constexpr int kVersion = 1;

// Amount leaves the switch and shares the return below, which also serves as the result for a kind
// outside the enum.
DatenTyp::Typ typOf(const BescheidVariablenDef& def)
{
    switch (def.kind()) {
    case BescheidVariablenDef::Text: return DatenTyp::Text;
    case BescheidVariablenDef::Integer: return DatenTyp::Int;
    case BescheidVariablenDef::Amount: break;
    }
    return DatenTyp::Amount;
}

// The value in the variable's kind; an empty value (logged) when it does
// not fit.
DatenTyp typed(const BescheidVariablenDef& def, const DatenTyp& value, const QString& where)
{
    DatenTyp result = DatenTyp::ofType(typOf(def));
    // An empty value is a normal case and passes without a log entry; the result is empty but
    // still has the variable's type.
    if (value.isEmptyValue())
        return result;
    const bool fits = def.kind() == BescheidVariablenDef::Text ? value.isText() : value.isArithmetisch();
    if (!fits) {
        vn_logWarning(QStringLiteral("Bescheidwert %1 (%2) passt nicht zu seiner Art, bleibt leer").arg(def.name, where));
        return result;
    }
    result.SetValue(value);
    return result;
}

// Reads a value back by the type the catalogue gives the variable, since the stored text does not
// name its type. A missing key and an empty string quietly give an empty value; anything else that
// does not parse is logged. After a failed parse a fresh empty value is returned, not the one
// handed to the parser.
DatenTyp fromStored(const BescheidVariablenDef& def, const QJsonValue& stored, const QString& where)
{
    DatenTyp value = DatenTyp::ofType(typOf(def));
    if (!stored.isString() || !DatenTyp::parseStorageText(typOf(def), stored.toString(), &value)) {
        if (!stored.isUndefined() && !(stored.isString() && stored.toString().isEmpty()))
            vn_logWarning(QStringLiteral("Bescheidwert %1 (%2) der Falldatei nicht lesbar, bleibt leer").arg(def.name, where));
        return DatenTyp::ofType(typOf(def));
    }
    return value;
}

// Takes the number straight from the record when the record's type suits the variable: 'G' for an
// integer, 'B' for an amount. Any other type goes by way of its text through typed, which decides
// whether it fits and leaves the value empty if not.
DatenTyp fromRecord(const BescheidVariablenDef& def, const ElsterAPI::SteuerbescheidRecord& record)
{
    switch (def.kind()) {
    case BescheidVariablenDef::Text:
        return typed(def, DatenTyp(record.getValue().toString()), def.record);
    case BescheidVariablenDef::Integer:
        return record.getType() == 'G' ? DatenTyp(int(record.getValue().toLongLong()))
                                       : typed(def, DatenTyp(record.toString()), def.record);
    case BescheidVariablenDef::Amount:
        break;
    }
    if (record.getType() != 'B')
        return typed(def, DatenTyp(record.toString()), def.record);
    return DatenTyp::amount(record.getValue().toDouble());
}

// Null when the record's root is not a case; the constructor then starts without stored rows.
Steuer* caseOf(DatenBase* record)
{
    return dynamic_cast<Steuer*>(record->GetRootPtr());
}

bool isOwnRow(const CaseRecordRow& row, int owner)
{
    return row.kind == Bds003_::kRowKind && row.owner == owner;
}

} // namespace

// The filed and current values are copied from m_office, so m_office has to be declared before
// them in the class. All three start empty but in the variable's type.
BescheidVariable::BescheidVariable(Bds003_* record, const BescheidVariablenDef& definition)
    : Variable(record, definition.name, nullptr), m_bds(record), m_def(definition),
      m_office(DatenTyp::ofType(typOf(definition))), m_filing(m_office), m_current(m_office)
{
}

// An empty value counts as zero, so a missing office value against 500.00 filed gives a difference
// of -500.00.
EuroType BescheidVariable::betrag(const DatenTyp& value)
{
    return value.isEmptyValue() ? EuroType::null : EuroType(value.toDouble());
}

bool BescheidVariable::isFinanzamtFehlt() const
{
    return m_office.isEmptyValue();
}

// Office minus filed: 1200.00 against 1000.00 gives 200.00. Whether that is good for the taxpayer
// depends on the variable and is decided in calcDeltaSteuer. Variables that are no amounts give
// null here; calcDeltaSteuer works out integers itself.
EuroType BescheidVariable::getDifferenz() const
{
    if (m_def.kind() != BescheidVariablenDef::Amount)
        return EuroType::null;
    return betrag(m_office) - betrag(m_filing);
}

// Shared by the setters below. Setting the value already held does nothing, so merely opening and
// confirming a view does not make the case ask to be saved.
template <class T>
void BescheidVariable::assign(T& member, const T& value)
{
    if (member == value)
        return;
    member = value;
    m_bds->SetSichernNoetig();
}

// Puts the values and marks back to those of an unused entry but does not mark the case as
// changed; that is left to the caller, as forgetCheck does. The evaluation stays until the next
// calcDeltaSteuer.
void BescheidVariable::forgetNotice()
{
    const DatenTyp none = DatenTyp::ofType(typOf(m_def));
    m_present = false;
    m_office = none;
    m_filing = none;
    m_current = none;
    m_status = NichtVorgemerkt;
    m_read = false;
    m_objection.clear();
    m_objectionIndex = -1;
}

void BescheidVariable::setStatus(int status)
{
    assign(m_status, status);
}

void BescheidVariable::setGelesen(bool read)
{
    assign(m_read, read);
}

void BescheidVariable::setEinspruchText(const QString& text)
{
    assign(m_objection, text);
}

void BescheidVariable::setEinspruchTextIndex(int index)
{
    assign(m_objectionIndex, index);
}

QStringList BdsTeil_::namen() const
{
    QStringList names;
    for (const BescheidVariablenDef* def : BescheidVariablenDef::ofPart(segment().name))
        names.append(def->name);
    return names;
}

// Owner 2 has the second index, any other owner the first. The constructor derives the owner back
// from the segment's index, so the two have to agree.
QString Bds003_::path(int owner)
{
    return owner == 2 ? QStringLiteral("Losst_[M]\\Bds003_[1](1)") : QStringLiteral("Losst_[M]\\Bds003_[0]");
}

const QStringList& Bds003_::teile()
{
    static const QStringList parts = {QStringLiteral("Bds004_"), QStringLiteral("Bds005_"), QStringLiteral("Bds006_"),
                                      QStringLiteral("Bds007_"), QStringLiteral("Bds008_")};
    return parts;
}

// The work sits in the initialiser of a static local, so it runs once however often this is
// called, and neither classes nor the hook are added twice.
void Bds003_::registerRecordClass()
{
    static const bool registered = [] {
        // Registers twelve paths: for each of the two owners the record itself and its five parts.
        for (int owner = 1; owner <= 2; ++owner) {
            RecordClasses::add(path(owner), [](const DatenPathSegment& segment, DatenBase* parent) {
                return std::unique_ptr<DatenBase>(new Bds003_(segment, parent));
            });
            for (const QString& part : teile()) {
                RecordClasses::add(path(owner) + QLatin1Char('\\') + part,
                                   [](const DatenPathSegment& segment, DatenBase* parent) {
                                       return std::unique_ptr<DatenBase>(new BdsTeil_(segment, parent));
                                   });
            }
        }
        CaseStore::RecordHook hook;
        // The record is made when the file holds its row (or was made by
        // the values of its parts, before the rows were read); it takes the
        // row.
        hook.read = [](Steuer& steuer) {
            for (int owner = 1; owner <= 2; ++owner) {
                const CaseRecordRows rows = steuer.recordTables().rows(CaseRecordTables::kNotices);
                const bool held = std::any_of(rows.begin(), rows.end(),
                                              [owner](const CaseRecordRow& row) { return isOwnRow(row, owner); });
                // GetDB makes a record that is missing, and its constructor already takes the row.
                // The call of takeRows serves the record that existed before the rows were there.
                if (auto* record = held ? dynamic_cast<Bds003_*>(steuer.GetDB(path(owner), true)) : nullptr)
                    record->takeRows(steuer);
            }
            return true;
        };
        // Gathers the content of both records now and hands back a function that adds the rows
        // later. A record with nothing to store gives an empty function, which is left out because
        // calling it would throw.
        hook.write = [](const Steuer& steuer, CaseStore::AddRows* rows) {
            QList<CaseStore::AddRows> records;
            for (int owner = 1; owner <= 2; ++owner) {
                if (const auto* record = dynamic_cast<const Bds003_*>(const_cast<Steuer&>(steuer).GetDB(path(owner)))) {
                    if (CaseStore::AddRows add = record->rowsToWrite())
                        records.append(add);
                }
            }
            *rows = [records](CaseRecordTables& tables) {
                for (const CaseStore::AddRows& add : records)
                    add(tables);
            };
            return true;
        };
        CaseStore::addRecordHook(hook);
        return true;
    }();
    Q_UNUSED(registered)
}

Bds003_::Bds003_(const DatenPathSegment& segment, DatenBase* parent)
    : DatenBase(segment, parent), m_owner(segment.index == 1 ? 2 : 1)
{
    // takeRows uses m_owner, which the initialiser list has set by now.
    if (Steuer* steuer = caseOf(parent))
        takeRows(*steuer);
}

void Bds003_::takeRows(Steuer& steuer)
{
    // The first row that reads is the record's; others stay as they were.
    const int owner = m_owner;
    // Once a row has been read the callback refuses the rest, so they remain in the tables. A row
    // that fails to parse is refused too and logged, and the search goes on to the next.
    bool taken = false;
    steuer.recordTables().take(CaseRecordTables::kNotices, [this, owner, &taken](const CaseRecordRow& row) {
        if (taken || !isOwnRow(row, owner))
            return false;
        taken = fromJson(row.content);
        if (!taken)
            vn_logWarning(QStringLiteral("Bescheidprüfung %1 der Falldatei nicht lesbar, bleibt unverändert").arg(row.id));
        return taken;
    });
}

Bds003_::~Bds003_() = default;

// Names the record's own variable only. The notice variables are listed by BdsTeil_::namen under
// their parts, although getVar finds them here as well.
QStringList Bds003_::namen() const
{
    return {QStringLiteral("bds3_Quelle")};
}

// A held notice variable wins over one of the same name in DatenBase, but only when no sub name is
// given. A name that is not held is passed on, so create never makes an entry here; that is left
// to ensureEntry.
Variable* Bds003_::getVar(const QString& name, const QString& sub, bool create)
{
    if (sub.isEmpty()) {
        if (BescheidVariable* found = entry(name))
            return found;
    }
    return DatenBase::getVar(name, sub, create);
}

BescheidVariable* Bds003_::entry(const QString& name) const
{
    const auto found = m_entries.find(name);
    return found == m_entries.end() ? nullptr : found->second.get();
}

// Walks the catalogue rather than the map, so the result, and with it the order in the stored
// JSON, follows the catalogue. Variables without an entry are skipped.
QList<BescheidVariable*> Bds003_::entries() const
{
    QList<BescheidVariable*> result;
    for (const BescheidVariablenDef& def : BescheidVariablenDef::all()) {
        if (BescheidVariable* found = entry(def.name))
            result.append(found);
    }
    return result;
}

BescheidVariable* Bds003_::ensureEntry(const BescheidVariablenDef& def)
{
    // The index operator inserts a null pointer for a new name, which is filled at once through
    // the reference. Loops over m_entries dereference without a check and rely on this, so entries
    // should not be added another way.
    std::unique_ptr<BescheidVariable>& held = m_entries[def.name];
    if (!held)
        held = std::make_unique<BescheidVariable>(this, def);
    return held.get();
}

// Takes the office's values from the fields of another record; names outside the catalogue are
// passed over. With fresh, the marks and the objection text of the named variables are dropped,
// otherwise they stay beside the new value. Filed and current values are not touched;
// readSteuerbescheid sets them, also when called without a notice.
void Bds003_::readDaten(int, DatenBase* source, const QStringList& names, bool, bool fresh)
{
    if (!source)
        return;
    for (const QString& name : names) {
        const BescheidVariablenDef* def = BescheidVariablenDef::find(name);
        if (!def)
            continue;
        BescheidVariable* held = ensureEntry(*def);
        if (fresh) {
            held->m_status = BescheidVariable::NichtVorgemerkt;
            held->m_read = false;
            held->m_objection.clear();
            held->m_objectionIndex = -1;
        }
        held->m_office = typed(*def, source->getValue(name), source->GetPath());
        // A field that is empty or does not fit makes the variable count as absent, so
        // calcDeltaSteuer gives it no grade.
        held->m_present = held->m_office.isNotEmptyValue();
    }
}

namespace {

// The notice's value of a variable. A notice that carries only its balance
// (to pay positive, refunded negative) still gives the settlement, which
// counts the other way round (refunded positive).
ElsterAPI::SteuerbescheidRecord noticeRecord(const ElsterBDS& notice, const BescheidVariablenDef& def)
{
    // A record the notice does carry goes before the balance, and only the variable "Erstattung"
    // has this fallback.
    const ElsterAPI::SteuerbescheidRecord record = notice.getRecord(def.record);
    if (!record.isEmpty() || def.name != QLatin1String("Erstattung"))
        return record;
    bool ok = false;
    const EuroType balance = notice.getData().getFestsetzungsbetrag(&ok);
    // The sign is turned: a balance of -350.00 becomes a settlement of 350.00. When the notice has
    // no usable balance, the empty record is returned and the variable counts as lacking.
    return ok ? ElsterAPI::SteuerbescheidRecord(def.record, 'B', -balance.toDouble()) : record;
}

} // namespace

// With a notice, office values are replaced throughout; without one, the values held stay and just
// the filed and current ones are worked out again for variables that are present. An empty
// programm leaves the current values empty. The grades are not updated here.
void Bds003_::readSteuerbescheid(const ElsterBDS* notice, const ProgrammWerte& programm)
{
    // The notice's id and the first program values follow from what the
    // case holds (its notice, its data): taking them is no change of the
    // case, so a check that is only looked at asks nothing when the case
    // closes; a change of the case saves them with it.
    if (notice) {
        const QString read = notice->getKennung();
        // Another notice than the one checked before makes its marks and texts obsolete. When no
        // notice id was held, nothing is forgotten, so texts entered before the first electronic
        // notice survive.
        if (!m_notice.isEmpty() && m_notice != read)
            forgetCheck();
        m_notice = read;
    }
    for (const BescheidVariablenDef& def : BescheidVariablenDef::all()) {
        BescheidVariable* held = entry(def.name);
        if (notice) {
            // The notice is whole: a value it lacks is none, whatever an
            // earlier notice or a paper notice held.
            const ElsterAPI::SteuerbescheidRecord record = noticeRecord(*notice, def);
            if (!record.isEmpty()) {
                held = ensureEntry(def);
                held->m_office = fromRecord(def, record);
                held->m_present = held->m_office.isNotEmptyValue();
            } else if (held) {
                held->forgetNotice();
            }
            // The part's field follows the entry in every case; where the notice lacks the
            // variable it is set to empty, so that no value of an earlier notice remains visible.
            setDerivedValue(def.part + QLatin1Char('\\') + def.name,
                            held ? held->m_office : DatenTyp::ofType(typOf(def)));
        }
        if (!held || !held->m_present)
            continue;
        // The program is asked only for variables that are present, and its answer is checked
        // against the variable's kind.
        held->m_current = programm ? typed(def, programm(def.taxVariable), def.taxVariable) : DatenTyp::ofType(typOf(def));
        // The first program value seen for a variable is remembered and serves as the filed value
        // from then on. If the first check finds 1200.00 and the case is edited later so that the
        // program gives 1150.00, the current value is 1150.00 while the filed one stays 1200.00.
        auto initial = std::find_if(m_initialValues.begin(), m_initialValues.end(),
                                    [&def](const TBescheidOrgWerte& value) { return value.variable == def.name; });
        if (initial == m_initialValues.end()) {
            m_initialValues.append({def.name, held->m_current});
            // Appending may move the list's storage, so the iterator is fetched anew before it is
            // used below.
            initial = m_initialValues.end() - 1;
        }
        held->m_filing = typed(def, initial->wert, def.name);
    }
}

// The entries stay in the map, emptied, so pointers to them remain valid. Objections already
// listed and the initial values are kept: they do not hang on the notice being replaced.
void Bds003_::forgetCheck()
{
    for (const auto& held : m_entries)
        held.second->forgetNotice();
    m_head.clear();
    m_begin.clear();
    m_end.clear();
    m_aussetzung = false;
    SetSichernNoetig();
}

// Grades each variable from 0 to 4: 0 no grade, 1 in the taxpayer's favour, 2 against, and 3 and 4
// the same for small differences. It starts from 0 each time, so it can be run again after any
// change of the values.
void Bds003_::calcDeltaSteuer()
{
    for (const auto& held : m_entries) {
        BescheidVariable& variable = *held.second;
        const BescheidVariablenDef& def = variable.m_def;
        variable.m_evaluation = 0;
        // Absent variables, those whose favour is '0' and texts have no better or worse and keep
        // the grade 0.
        if (!variable.m_present || def.favour == QLatin1Char('0') || def.kind() == BescheidVariablenDef::Text)
            continue;
        // Integers are multiplied by 100 to share the scale of cents: 3 against 1 gives 200. Thus
        // one threshold, kGeringCents, serves both kinds.
        const qint64 difference = def.kind() == BescheidVariablenDef::Amount
                                      ? variable.getDifferenz().cents()
                                      : qint64(variable.m_office.toInt() - variable.m_filing.toInt()) * 100;
        if (difference == 0)
            continue;
        // The two comparisons are matched: with favour '+' a higher office value is good, with any
        // other sign a lower one. An office value of 1200.00 against 1000.00 filed is 20000 cents;
        // that is favourable for '+' and unfavourable otherwise. Zero has to be ruled out before,
        // as it would pass for a negative difference.
        const bool favourable = (difference > 0) == (def.favour == QLatin1Char('+'));
        const bool small = qAbs(difference) < BescheidVariablenDef::kGeringCents;
        // The small flag adds 2, so a favourable small difference gives 3 and an unfavourable
        // small one 4.
        variable.m_evaluation = (favourable ? 1 : 2) + (small ? 2 : 0);
    }
}

// Gives each catalogue variable an entry, so that a view can show and edit those the notice does
// not carry. New entries are empty and not present; existing ones are left as they are.
void Bds003_::CreateViews(int)
{
    for (const BescheidVariablenDef& def : BescheidVariablenDef::all())
        ensureEntry(def);
}

// Replaces the whole list. The comparison comes first so that handing back an unchanged list does
// not mark the case.
void Bds003_::setEinsprueche(const QList<TBescheidEinspruch>& objections)
{
    if (objections == m_objections)
        return;
    m_objections = objections;
    SetSichernNoetig();
}

// These values are what readSteuerbescheid uses as filed, so a new list takes effect in the
// entries at its next run.
void Bds003_::setOrgWerte(const QList<TBescheidOrgWerte>& values)
{
    if (values == m_initialValues)
        return;
    m_initialValues = values;
    SetSichernNoetig();
}

// Does for the letter's texts what assign does for the entries: an equal text leaves the case
// unmarked.
void Bds003_::setText(QString& member, const QString& text)
{
    if (member == text)
        return;
    member = text;
    SetSichernNoetig();
}

void Bds003_::setBriefkopf(const QString& text)
{
    setText(m_head, text);
}

void Bds003_::setBegin(const QString& text)
{
    setText(m_begin, text);
}

void Bds003_::setEnd(const QString& text)
{
    setText(m_end, text);
}

void Bds003_::setAussetzungDerVollziehung(bool requested)
{
    if (m_aussetzung == requested)
        return;
    m_aussetzung = requested;
    SetSichernNoetig();
}

// Empties the old record, removes it and makes a new one at the same path. Clearing the entries
// destroys the variables, so pointers to them or to the old record must not be used afterwards;
// callers go on with the record returned.
Bds003_* Bds003_::buildAfresh(DatenBase& root, int owner)
{
    const QString at = path(owner);
    if (auto* old = dynamic_cast<Bds003_*>(root.GetDB(at, false, true, false, false))) {
        old->m_entries.clear();
        old->m_objections.clear();
        old->m_initialValues.clear();
        old->m_head.clear();
        old->m_begin.clear();
        old->m_end.clear();
        old->m_aussetzung = false;
        old->m_notice.clear();
        DatenBase::removeWithData(old);
    }
    return dynamic_cast<Bds003_*>(root.GetDB(at, true, true, false, false));
}

// An entry counts as content even when its values are empty. This decides in rowsToWrite whether
// the record gets a row at all, so a new member that is stored has to be added here too.
bool Bds003_::isAllEmpty() const
{
    return m_entries.empty() && m_objections.isEmpty() && m_initialValues.isEmpty() && m_head.isEmpty()
           && m_begin.isEmpty() && m_end.isEmpty() && !m_aussetzung && m_notice.isEmpty() && DatenBase::isAllEmpty();
}

// Values are written in their storage text and get their type back from the catalogue on reading.
// The evaluation is left out, as fromJson works it out again; a stored field added here needs its
// counterpart there.
QByteArray Bds003_::toJson() const
{
    QJsonArray entries;
    for (const BescheidVariable* held : this->entries()) {
        entries.append(QJsonObject{{QStringLiteral("name"), held->m_def.name},
                                   {QStringLiteral("present"), held->m_present},
                                   {QStringLiteral("office"), held->m_office.toStorageText()},
                                   {QStringLiteral("filing"), held->m_filing.toStorageText()},
                                   {QStringLiteral("current"), held->m_current.toStorageText()},
                                   {QStringLiteral("status"), held->m_status},
                                   {QStringLiteral("read"), held->m_read},
                                   {QStringLiteral("objection"), held->m_objection},
                                   {QStringLiteral("index"), held->m_objectionIndex}});
    }
    QJsonArray objections;
    for (const TBescheidEinspruch& objection : m_objections) {
        objections.append(QJsonObject{{QStringLiteral("time"), objection.zeitpunkt.toString(Qt::ISODate)},
                                      {QStringLiteral("kind"), objection.versandart},
                                      {QStringLiteral("variables"), QJsonArray::fromStringList(objection.variablen)}});
    }
    QJsonArray initial;
    for (const TBescheidOrgWerte& value : m_initialValues) {
        initial.append(QJsonObject{{QStringLiteral("variable"), value.variable},
                                   {QStringLiteral("value"), value.wert.toStorageText()}});
    }
    const QJsonObject root{{QStringLiteral("format"), kFormat},       {QStringLiteral("version"), kVersion},
                           {QStringLiteral("briefkopf"), m_head},     {QStringLiteral("begin"), m_begin},
                           {QStringLiteral("end"), m_end},            {QStringLiteral("aussetzung"), m_aussetzung},
                           {QStringLiteral("bescheid"), m_notice},    {QStringLiteral("entries"), entries},
                           {QStringLiteral("objections"), objections}, {QStringLiteral("initialValues"), initial}};
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

bool Bds003_::fromJson(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = KvoPlatformApi::CheckedReader::readJson(json, CaseFileFormat::kMaxTextBytes, &error);
    const QJsonObject root = document.object();
    // Nothing has been changed up to this point, so after false the record is as it was and
    // takeRows can leave the row in the file.
    if (error.error != QJsonParseError::NoError || !document.isObject()
        || root.value(QStringLiteral("format")).toString() != kFormat)
        return false;
    m_head = root.value(QStringLiteral("briefkopf")).toString();
    m_begin = root.value(QStringLiteral("begin")).toString();
    m_end = root.value(QStringLiteral("end")).toString();
    m_aussetzung = root.value(QStringLiteral("aussetzung")).toBool();
    m_notice = root.value(QStringLiteral("bescheid")).toString();
    m_entries.clear();
    for (const QJsonValue& value : root.value(QStringLiteral("entries")).toArray()) {
        const QJsonObject object = value.toObject();
        const BescheidVariablenDef* def = BescheidVariablenDef::find(object.value(QStringLiteral("name")).toString());
        // Without its catalogue entry a variable has no type to read the values by, so it is
        // skipped and the rest of the check is still loaded.
        if (!def) {
            vn_logWarning(QStringLiteral("Bescheidprüfung: unbekannte Bescheidvariable %1 übergangen")
                              .arg(object.value(QStringLiteral("name")).toString()));
            continue;
        }
        // If a name occurs twice, the second object overwrites the values of the first in the same
        // entry.
        BescheidVariable* held = ensureEntry(*def);
        held->m_present = object.value(QStringLiteral("present")).toBool();
        held->m_office = fromStored(*def, object.value(QStringLiteral("office")), QStringLiteral("office"));
        held->m_filing = fromStored(*def, object.value(QStringLiteral("filing")), QStringLiteral("filing"));
        held->m_current = fromStored(*def, object.value(QStringLiteral("current")), QStringLiteral("current"));
        const int status = object.value(QStringLiteral("status")).toInt(BescheidVariable::NichtVorgemerkt);
        // A status other than EinspruchVorgemerkt falls back to NichtVorgemerkt, so no unknown
        // number gets into the entry.
        held->m_status = status == BescheidVariable::EinspruchVorgemerkt ? status : BescheidVariable::NichtVorgemerkt;
        held->m_read = object.value(QStringLiteral("read")).toBool();
        held->m_objection = object.value(QStringLiteral("objection")).toString();
        // A missing index becomes -1, the value forgetNotice also uses for no chosen text.
        held->m_objectionIndex = object.value(QStringLiteral("index")).toInt(-1);
    }
    m_objections.clear();
    for (const QJsonValue& value : root.value(QStringLiteral("objections")).toArray()) {
        const QJsonObject object = value.toObject();
        QStringList variables;
        for (const QJsonValue& name : object.value(QStringLiteral("variables")).toArray())
            variables.append(name.toString());
        m_objections.append({QDateTime::fromString(object.value(QStringLiteral("time")).toString(), Qt::ISODate),
                             object.value(QStringLiteral("kind")).toInt(), variables});
    }
    m_initialValues.clear();
    for (const QJsonValue& value : root.value(QStringLiteral("initialValues")).toArray()) {
        const QJsonObject object = value.toObject();
        const QString name = object.value(QStringLiteral("variable")).toString();
        // The catalogue supplies the type here as well; a name it does not know is passed over.
        if (const BescheidVariablenDef* def = BescheidVariablenDef::find(name))
            m_initialValues.append({name, fromStored(*def, object.value(QStringLiteral("value")), QStringLiteral("initialValues"))});
    }
    // Must come last, when both the office's and the filed values are in place.
    calcDeltaSteuer();
    return true;
}

CaseStore::AddRows Bds003_::rowsToWrite() const
{
    // An empty function tells the caller that no row is needed, so an unused check leaves no trace
    // in the case file.
    if (isAllEmpty())
        return {};
    const int owner = m_owner;
    const QString created = QDateTime::currentDateTime().toString(Qt::ISODate);
    const QByteArray json = toJson();
    // Captures copies and not the record, so the rows show the state at this moment even if the
    // record is changed or removed before they are written.
    return [owner, created, json](CaseRecordTables& tables) {
        // The id is chosen only when the row is added. Run one after the other, the functions of
        // both owners get different ids: with 7 as the highest so far, 8 and then 9.
        const qint64 id = tables.maxId(CaseRecordTables::kNotices) + 1;
        tables.append(CaseRecordTables::kNotices, {id, owner, kRowKind, created, json});
    };
}
