#include "core/global/programname.h"

#include "core/global/globalinst.h"

#include <QGuiApplication>

namespace {

const int programYear = GlobalInst::defaultTaxYear + 1;

QString nameWithYear(int year)
{
    return QStringLiteral("%1 %2").arg(QGuiApplication::applicationDisplayName()).arg(year);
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
