#include "core/global/programname.h"

#include "core/global/globalinst.h"

#include <QCoreApplication>

namespace {

QString nameWithYear(int year)
{
    return QStringLiteral("%1 %2").arg(QCoreApplication::applicationName()).arg(year);
}

} // namespace

int getProgramYear()
{
    return GlobalInst::defaultTaxYear + 1;
}

QString getProgramNameWithYear()
{
    return nameWithYear(getProgramYear());
}

QString getProgramNameWithPrevYear()
{
    return nameWithYear(getProgramYear() - 1);
}
