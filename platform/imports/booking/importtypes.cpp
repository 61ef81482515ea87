#include "imports/booking/importtypes.h"

namespace ImportTypes {

namespace {

constexpr Info kTypes[] = {
    {12, "Bankumsätze aus einer CSV-Datei", "CSV-Dateien (*.csv *.txt);;Alle Dateien (*)", FileFormat::Csv,
     AccountKind::Bank},
    {1, "Kreditkartenumsätze aus einer CSV-Datei", "CSV-Dateien (*.csv *.txt);;Alle Dateien (*)", FileFormat::Csv,
     AccountKind::CreditCard},
    {2, "Kassenbuchungen aus einer CSV-Datei", "CSV-Dateien (*.csv *.txt);;Alle Dateien (*)", FileFormat::Csv,
     AccountKind::Cash},
    {7, "Bankumsätze aus einer Austauschdatei",
     "Kontoauszüge (*.xml *.sta *.mt940 *.txt *.qif);;Alle Dateien (*)", FileFormat::Exchange, AccountKind::Bank},
    {5, "Kontoauszug im Format MT940", "MT940-Dateien (*.sta *.mt940 *.txt);;Alle Dateien (*)", FileFormat::Mt940,
     AccountKind::Bank},
    {10, "Kontoauszug im Format CAMT.053", "CAMT.053-Dateien (*.xml);;Alle Dateien (*)", FileFormat::Camt053,
     AccountKind::Bank},
    {3, "FENU Tesmar", "QIF-Dateien (*.qif)", FileFormat::Qif, AccountKind::Bank},
    {4, "FENU Tesmar - Klassik", "QIF-Dateien (*.qif)", FileFormat::Qif, AccountKind::Bank},
};

} // namespace

const Info* find(int type)
{
    for (const Info& info : kTypes)
        if (info.type == type)
            return &info;
    return nullptr;
}

QString fileFilter(int type)
{
    const Info* info = find(type);
    return info ? QString::fromUtf8(info->filter) : QStringLiteral("Alle Dateien (*)");
}

QString qifAccountName(AccountKind kind)
{
    switch (kind) {
    case AccountKind::CreditCard:
        return QStringLiteral("CCard");
    case AccountKind::Cash:
        return QStringLiteral("Cash");
    case AccountKind::Bank:
        break;
    }
    return QStringLiteral("Bank");
}

} // namespace ImportTypes
