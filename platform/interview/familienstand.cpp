/*
 * Finds the code by searching the choices the form catalogue lists for the field, so the texts are
 * kept in one place; a catalogue lacking the record or field also gives -1.
 */
#include "interview/familienstand.h"

#include "interview/formcatalog.h"
#include "interview/recorddef.h"

int getFamilienStandFromString(const QString& text)
{
    const RecordDef* record = FormCatalog::instance().record(QStringLiteral("Aa_[M]\\Aa0001_"));
    const FieldDef* field = record ? record->field(QStringLiteral("aa1_Familienstand")) : nullptr;
    if (!field)
        return -1;
    const QString wanted = text.trimmed();
    for (const auto& choice : field->choices) {
        if (choice.second.compare(wanted, Qt::CaseInsensitive) == 0)
            return choice.first.toInt();
    }
    return -1;
}
