/*
 * Moves a case's values into ELSTER fields and back, with the identifier table deciding which case
 * field belongs to which identifier and group. Values are held as text in a map of groups;
 * fillFrom replaces that map from the case, and writeTo flattens it and hands it to the table to
 * store. A refill runs both directions around an emptying of the case fields, and the self-test
 * sends sample entries the same way through a scratch case.
 */
#include "elster/edc/kvoericdatacontainer.h"

#include "base/log/vnlog.h"
#include "core/case/steuer.h"
#include "core/data/datentyp.h"
#include "core/unittest/scratchcase.h"
#include "interview/elsterkennziffern.h"
#include "interview/fieldcheck.h"
#include "interview/formcatalog.h"
#include "interview/recorddef.h"

namespace {

const QString kKeeper = QStringLiteral("kvoERiCDataContainer");

// An entry the field takes: amounts and numbers within its range, its last
// choice, a date, a valid identification number, else a text.
QString sampleEntry(const FieldDef& field)
{
    // Choices are tested before the type, so a number field with a choice list gets one of its
    // choices and not a number that the list may lack.
    if (!field.choices.isEmpty())
        return field.choices.last().first;
    if (field.check == QLatin1String("idnr"))
        return QStringLiteral("29123708562");
    switch (field.typ) {
    case DatenTyp::Amount: return QStringLiteral("1.234,56");
    case DatenTyp::Int:
    case DatenTyp::Unsigned: return field.maximum.isEmpty() ? QStringLiteral("17") : field.maximum;
    case DatenTyp::Bool: return QStringLiteral("1");
    case DatenTyp::Date: return QStringLiteral("14.03.1990");
    default: return QStringLiteral("Probe");
    }
}

void logFailure(const QString& text)
{
    vn_logError(QStringLiteral("kvoERiCDataContainer: %1").arg(text));
}

} // namespace

kvoERiCDataContainer::kvoERiCDataContainer() : m_table(ElsterKennziffernTabelle::instance()) {}

// The table is held by reference, so it must outlive the container.
kvoERiCDataContainer::kvoERiCDataContainer(const ElsterKennziffernTabelle& table) : m_table(table) {}

void kvoERiCDataContainer::setValue(const QString& group, const QString& id, const QString& value)
{
    m_groups[group].insert(id, value);
}

// Groups are searched in key order, so for an identifier held by two groups the first group's
// value is returned.
QString kvoERiCDataContainer::value(const QString& id) const
{
    for (const auto& fields : m_groups) {
        const auto it = fields.constFind(id);
        if (it != fields.constEnd())
            return *it;
    }
    return QString();
}

QMap<QString, QString> kvoERiCDataContainer::allFields() const
{
    QMap<QString, QString> all;
    // Inserting a whole map replaces equal keys, so an identifier held by two groups keeps the
    // value of the later group.
    for (const auto& fields : m_groups)
        all.insert(fields);
    return all;
}

void kvoERiCDataContainer::fillFrom(const DatenBase& root)
{
    m_groups.clear();
    const QMap<QString, QString> values = m_table.valuesOf(root);
    // The result of find is dereferenced untested: each identifier that valuesOf returns has to be
    // a row of the same table.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        setValue(m_table.find(it.key())->group, it.key(), it.value());
}

QStringList kvoERiCDataContainer::writeTo(DatenBase& root) const
{
    return m_table.store(root, allFields(), 0, false);
}

QStringList kvoERiCDataContainer::refill(DatenBase& root)
{
    // The values must be taken before the loop empties the fields, or there would be nothing left
    // to store back.
    fillFrom(root);
    for (const ElsterKennziffer& row : m_table.rows()) {
        if (const FieldDef* field = ElsterKennziffernTabelle::inputField(row, FormCatalog::instance()))
            root.setValue(row.dataPath(), DatenTyp::ofType(field->typ));
    }
    return writeTo(root);
}

int kvoERiCDataContainer::unittest()
{
    int failures = 0;
    clear();
    for (const ElsterKennziffer& row : m_table.rows()) {
        if (const FieldDef* field = ElsterKennziffernTabelle::inputField(row, FormCatalog::instance())) {
            setValue(row.group, row.id, sampleEntry(*field));
        } else {
            logFailure(QStringLiteral("Kennziffer %1: %2 ist kein Eingabefeld").arg(row.id, row.dataPath()));
            ++failures;
        }
    }
    ScratchCase scratch;
    Steuer* steuer = GetSteuerPtr(scratch.slot());
    if (!steuer) {
        logFailure(QStringLiteral("kein freier Fall für den Selbsttest"));
        return failures + 1;
    }
    const QStringList problems = writeTo(*steuer);
    for (const QString& problem : problems)
        logFailure(problem);
    failures += problems.size();
    kvoERiCDataContainer readBack(m_table);
    readBack.fillFrom(*steuer);
    // Each identifier in this map got its value in the first loop, which skips rows without an
    // input field; hence field is dereferenced here without a test.
    const QMap<QString, QString> written = allFields();
    for (auto it = written.cbegin(); it != written.cend(); ++it) {
        // The field's own form of the entry ("29 123 708 562" for an
        // identification number) is what must come back.
        const FieldDef* field = ElsterKennziffernTabelle::inputField(*m_table.find(it.key()), FormCatalog::instance());
        const QString expected = FieldCheck::display(*field, FieldCheck::check(*field, it.value()).value);
        const QString back = readBack.value(it.key());
        // After a failed store the comparison would only repeat the problems already counted, so
        // it is done just when the store reported none.
        if (problems.isEmpty() && back != expected) {
            logFailure(QStringLiteral("Kennziffer %1: \"%2\" geschrieben, \"%3\" gelesen").arg(it.key(), it.value(), back));
            ++failures;
        }
    }
    clear();
    return failures;
}

kvoERiCDataContainer& kvoERiCDataContainer::of(Steuer& steuer)
{
    // The cast relies on the name: no keeper of another type may be added to the case under
    // kKeeper. On first use the new container is handed over to the case, and the reference
    // returned points to the case's object.
    if (auto* keeper = static_cast<kvoERiCDataContainer*>(steuer.recordKeeper(kKeeper)))
        return *keeper;
    return *static_cast<kvoERiCDataContainer*>(steuer.addRecordKeeper(kKeeper, std::make_unique<kvoERiCDataContainer>()));
}
