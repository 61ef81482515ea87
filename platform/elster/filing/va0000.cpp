/*
 * Turns the VAT declaration above a record into e-filing data. The record only leads there:
 * declaration() steps up to its parent, and the filed values are read from that parent, while the
 * data type and the correction mark come from the record. initAbgabe lists the names of the filled
 * values; buildElsterData takes such a list and looks each value up again.
 */
#include "elster/filing/va0000.h"

#include "core/case/steuer.h"
#include "elster/api/elsterservice.h"
#include "gui/print/epa.h"
#include "interview/fieldcheck.h"
#include "interview/formcatalog.h"
#include "interview/recorddef.h"

// Null when the record has no parent or is not a case record; both users of the result test for
// this.
DatenBase* Va0000_::declaration() const
{
    DatenBase* parent = m_record.GetParentPtr();
    return parent && m_record.isSteuerDatenBase() ? parent : nullptr;
}

int Va0000_::dataType() const
{
    return m_record.GetPath().contains(QLatin1String("Va0031_")) ? EPA_::Dauerfristverlaengerung
                                                                  : EPA_::UStVoranmeldung;
}

bool Va0000_::isKorrigiert() const
{
    return m_record.getValue(QStringLiteral("va0_Berichtigung")).toInt() == 1;
}

bool Va0000_::initAbgabe(QStringList* kennziffern) const
{
    kennziffern->clear();
    const DatenBase* filed = declaration();
    if (!filed)
        return false;
    // The catalogue's fields in its order, then the names it does not know.
    QStringList names;
    if (const RecordDef* known = FormCatalog::instance().record(filed->GetPath())) {
        for (const FieldDef& field : known->fields)
            names.append(field.name);
    }
    for (const QString& name : filed->fieldNames()) {
        if (!names.contains(name))
            names.append(name);
    }
    for (const QString& name : names) {
        // A catalogue name may have no stored value in this declaration, hence the null test.
        const DatenTyp* value = filed->storedValue(name);
        if (value && value->isNotEmptyValue())
            kennziffern->append(name);
    }
    return !kennziffern->isEmpty();
}

kvoElsterJahressteuerData Va0000_::buildElsterData(const QStringList& kennziffern) const
{
    const DatenBase* filed = declaration();
    const int type = dataType();
    const QString title = kvoElsterCoreHelper::toString(type, false);
    FormDocumentForm form;
    QMap<QString, QString> values;
    if (filed) {
        form.title = title;
        const QString path = filed->GetPath();
        const RecordDef* known = FormCatalog::instance().record(path);
        for (const QString& name : kennziffern) {
            const DatenTyp* value = filed->storedValue(name);
            // The list comes from the caller, so a name without a value now is skipped instead of
            // being filed blank.
            if (!value || value->isEmptyValue())
                continue;
            // The key is path, backslash and name. The map gets the storage text, the form row the
            // text for display.
            values.insert(path + QLatin1Char('\\') + name, value->toStorageText());
            const FieldDef* field = known ? known->field(name) : nullptr;
            form.rows.append({false, field ? field->caption : name,
                              field ? FieldCheck::shownText(*field, *value) : value->toQString()});
        }
    }
    const ProjektIndex slot = m_record.GetProjektIndex();
    Steuer* steuer = GetSteuerPtr(slot);
    // Without a case in the slot the title ends in 0.
    return kvoElsterJahressteuerData(slot, type, QStringLiteral("%1 %2").arg(title).arg(steuer ? steuer->taxYear() : 0),
                                     form, values);
}
