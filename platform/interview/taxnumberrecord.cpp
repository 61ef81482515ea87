#include "interview/taxnumberrecord.h"

#include "core/data/datentyp.h"
#include "core/model/datenbase.h"
#include "core/tax/finanzamt.h"

namespace Ad0031_ {

QString taxpayerSide(const DatenBase& record)
{
    return record.getValue(QStringLiteral("ad31_Steuernummer.Mann")).toQString().isEmpty() ? QStringLiteral("Beide")
                                                                                           : QStringLiteral("Mann");
}

bool getFADaten(DatenBase* record, const QString& finanzamtsnummer, int bundesland, int besitzer)
{
    if (!record)
        return false;
    const FinanzamtInfo office = FinanzamtInfo::findByNummer(finanzamtsnummer, bundesland);
    if (office.isEmpty())
        return false;
    const QString side = besitzer == 2 ? QStringLiteral("Frau") : taxpayerSide(*record);
    return record->setValue(QStringLiteral("ad31_Finanzamt.") + side, DatenTyp(office.name));
}

} // namespace Ad0031_
