#include "core/global/programname.h"

#include "core/global/globalinst.h"

#include <QCoreApplication>

namespace {

const int programYear = GlobalInst::defaultTaxYear + 1;

QString nameWithYear(int year)
{
    return QStringLiteral("%1 %2").arg(QCoreApplication::applicationName()).arg(year);
}

} // namespace

QString getProgramNameWithYear()
{
    return nameWithYear(programYear);
}

QString getProgramNameWithPrevYear()
{
    return nameWithYear(programYear - 1);
}
