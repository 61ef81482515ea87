#include "mandverw/mvcasefile.h"

#include "base/log/vnlog.h"

namespace {

unsigned& statusWord()
{
    static unsigned word = 0;
    return word;
}

} // namespace

QString vn_mvGetCaseFilePath()
{
    return QString();
}

void vn_mvSetStatusBits(unsigned bits)
{
    statusWord() |= bits;
}

void vn_mvSignalWaitEvent()
{
    vn_logInfo(QStringLiteral("mv_waitfor_fenu: kein Mandantenprogramm verbunden"));
}
