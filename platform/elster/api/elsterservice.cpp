#include "elster/api/elsterservice.h"

#include "core/global/globalinst.h"
#include "gui/print/epa.h"

namespace {
const int kFirstYear = 2014;
// The advance declarations are made during the year: their mode works on the
// year after the program's tax year.
const int kLastVatYear = GlobalInst::defaultTaxYear + 1;
} // namespace

bool ElsterAPI::Service::isDataTypeSupported(int dataType, int taxYear)
{
    if (isVatDeclaration(dataType))
        return taxYear >= kFirstYear && taxYear <= kLastVatYear;
    return dataType == EPA_::Einkommensteuer && taxYear >= kFirstYear && taxYear <= GlobalInst::defaultTaxYear;
}

bool ElsterAPI::Service::isVatDeclaration(int dataType)
{
    return dataType == EPA_::UStVoranmeldung || dataType == EPA_::Dauerfristverlaengerung;
}

QString kvoElsterCoreHelper::toString(int dataType, bool)
{
    switch (dataType) {
    case EPA_::Einkommensteuer: return QStringLiteral("Einkommensteuer");
    case EPA_::Gewinnermittlung: return QStringLiteral("EÜR");
    case EPA_::Umsatzsteuer: return QStringLiteral("Umsatzsteuer");
    case EPA_::Gewerbesteuer: return QStringLiteral("Gewerbesteuer");
    case EPA_::UStVoranmeldung: return QStringLiteral("Umsatzsteuer-Voranmeldung");
    case EPA_::Dauerfristverlaengerung: return QStringLiteral("Dauerfristverlängerung");
    default: return QStringLiteral("Datenart %1").arg(dataType);
    }
}
